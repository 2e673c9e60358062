// korvan-dbuscall METHOD ARG...: calls METHOD of org.korvan.Config1 on the
// session bus. An ARG "u:N" is an unsigned number, "@FILE" a string read from
// FILE (a megabyte does not fit on a command line), anything else a string.
// Prints the reply, or the error's name and message (exit 1).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList words = app.arguments().mid(1);
    if (words.isEmpty())
        return 2;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.korvan.Config"),
                                                       QStringLiteral("/org/korvan/Config"),
                                                       QStringLiteral("org.korvan.Config1"), words.first());
    for (const QString &w : words.mid(1)) {
        if (w.startsWith(QLatin1String("u:"))) {
            call << w.mid(2).toUInt();
        } else if (w.startsWith(QLatin1Char('@'))) {
            QFile f(w.mid(1));
            if (!f.open(QIODevice::ReadOnly))
                return 2;
            call << QString::fromUtf8(f.readAll());
        } else {
            call << w;
        }
    }
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::printf("%s: %s\n", qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
        return 1;
    }
    for (const QVariant &v : reply.arguments())
        std::printf("%s\n", qPrintable(v.toString()));
    return 0;
}
