// korvan-getkeys COUNT: sends COUNT GetKey calls to the running program on the
// session bus at once, none waiting for the one before, then waits for every
// answer. Prints how many there were and how many failed; exits 1 when any did.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: korvan-getkeys COUNT\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    int left = count;
    int failed = 0;
    QString firstError;
    for (int i = 0; i < count; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.korvan.Config"), QStringLiteral("/org/korvan/Config"),
            QStringLiteral("org.korvan.Config1"), QStringLiteral("GetKey"));
        call << 0u << QStringLiteral("A");
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 120000), &app);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app, [&](QDBusPendingCallWatcher *w) {
            if (w->isError()) {
                ++failed;
                if (firstError.isEmpty())
                    firstError = w->error().message();
            }
            w->deleteLater();
            if (--left == 0)
                app.quit();
        });
    }
    app.exec();
    std::printf("%d calls, %d failed%s%s\n", count, failed, firstError.isEmpty() ? "" : ": ",
                qPrintable(firstError));
    return failed ? 1 : 0;
}
