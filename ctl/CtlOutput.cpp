/*
 * Renders backend results either as short text for people or as one compact JSON line. The helpers
 * s and i read a key as a string or an int, so a missing key prints as empty or 0 instead of
 * failing. Each text function formats one kind of result. Watch events reuse the lighting line.
 */
#include "CtlOutput.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ctlout {
namespace {
QString hex4(int code)
{
    // Pads to four hex digits, then upper-cases everything but the prefix: 26 becomes "0x001A".
    return QStringLiteral("0x%1").arg(code, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}
QString s(const QVariantMap &m, const char *key) { return m.value(QString::fromLatin1(key)).toString(); }
int i(const QVariantMap &m, const char *key) { return m.value(QString::fromLatin1(key)).toInt(); }
} // namespace

QByteArray json(const QVariantMap &document)
{
    // The trailing newline puts each document, and each watch event, on its own line for
    // line-by-line readers.
    return QJsonDocument(QJsonObject::fromVariantMap(document)).toJson(QJsonDocument::Compact) + '\n';
}

QVariantMap errorDocument(const CtlError &error)
{
    // exitCode comes from the name, so an error with an empty name reports 0.
    return {{QStringLiteral("error"),
             QVariantMap{{QStringLiteral("name"), error.name},
                         {QStringLiteral("message"), error.message},
                         {QStringLiteral("exitCode"), exitCodeFor(error.name)}}}};
}

QString statusText(const QVariantMap &st)
{
    const bool connected = st.value(QStringLiteral("connected")).toBool();
    // Without a connection, the status text takes the place of "connected".
    QString out = QStringLiteral("keyboard: %1\n").arg(connected ? QStringLiteral("connected") : s(st, "status"));
    if (connected)
        out += QStringLiteral("firmware: %1\n").arg(s(st, "firmware"));
    out += QStringLiteral("profile:  %1 of %2%3\n")
               .arg(i(st, "activeProfile"))
               .arg(i(st, "profileCount"))
               .arg(connected ? QString() : QStringLiteral(" (the last one known)"));
    out += QStringLiteral("via:      %1\n").arg(s(st, "via") == QLatin1String("dbus")
                                                   ? QStringLiteral("korvan-config (D-Bus)")
                                                   : QStringLiteral("the keyboard directly"));
    return out;
}

QString profileText(const QVariantMap &st)
{
    return QStringLiteral("profile %1 of %2\n").arg(i(st, "activeProfile")).arg(i(st, "profileCount"));
}

QString lightingText(const QVariantMap &l)
{
    return QStringLiteral("profile %1: effect %2, colour %3, brightness %4, speed %5, direction %6\n")
        .arg(i(l, "profile"))
        .arg(s(l, "effect"), s(l, "color"))
        .arg(i(l, "brightness"))
        .arg(i(l, "speed"))
        .arg(s(l, "direction"));
}

QString storedLightingNote(const QVariantMap &l, const QVariantMap &st)
{
    // Only an explicit accessible=false picks the cannot-be-opened wording; a missing key counts
    // as accessible.
    const bool blocked = st.contains(QStringLiteral("accessible")) && !st.value(QStringLiteral("accessible")).toBool();
    // Unlike the other texts, this note ends without a newline.
    return QStringLiteral("%1; this is the lighting stored for profile %2 on this computer")
        .arg(blocked ? QStringLiteral("the keyboard cannot be opened (korvanctl doctor tells why)")
                     : QStringLiteral("no keyboard connected"))
        .arg(i(l, "profile"));
}

QString keyText(const QVariantMap &k)
{
    return QStringLiteral("%1: %2 (%3)\n").arg(s(k, "key"), s(k, "function"), hex4(i(k, "code")));
}

QString keysText(const QVariantList &keys)
{
    // Padded rather than tabbed: the names run from "A" to "NUM ENTER".
    QString out = QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("KEY").leftJustified(12),
                                                    QStringLiteral("PRINTED").leftJustified(9),
                                                    QStringLiteral("ALSO"));
    for (const QVariant &v : keys) {
        const QVariantMap k = v.toMap();
        out += QStringLiteral("%1 %2 %3").arg(s(k, "name").leftJustified(12), s(k, "label").leftJustified(9),
                                              k.value(QStringLiteral("aliases")).toStringList().join(QStringLiteral(", ")));
        // Trailing padding is trimmed, so a key with neither label nor aliases ends at its name.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        out += QLatin1Char('\n');
    }
    return out;
}

QString functionsText(const QVariantList &functions)
{
    QString out;
    for (const QVariant &v : functions) {
        const QVariantMap f = v.toMap();
        // One function per line: name, kind and code, separated by tabs.
        out += QStringLiteral("%1\t%2\t%3\n").arg(s(f, "name"), s(f, "kind"), hex4(i(f, "code")));
    }
    return out;
}

QString macrosText(const QVariantList &macros)
{
    QString out;
    for (const QVariant &v : macros) {
        const QVariantMap m = v.toMap();
        const int slot = i(m, "slot");
        out += QStringLiteral("%1\t%2\trepeat %3\t%4 steps\n")
                   .arg(s(m, "name"), slot >= 0 ? QStringLiteral("slot %1").arg(slot) : QStringLiteral("no slot"))
                   .arg(i(m, "repeat"))
                   .arg(i(m, "steps"));
    }
    return out;
}

QString eventText(const QVariantMap &e)
{
    const QString signal = s(e, "signal");
    if (signal == QLatin1String("LightingChanged"))
        return QStringLiteral("lighting ") + lightingText(e);
    if (signal == QLatin1String("ProfileChanged"))
        return QStringLiteral("profile %1\n").arg(i(e, "profile"));
    if (signal == QLatin1String("ConnectionChanged"))
        return QStringLiteral("connection %1\n").arg(e.value(QStringLiteral("connected")).toBool()
                                                         ? QStringLiteral("connected")
                                                         : s(e, "status"));
    // Unknown signals print just their name.
    return signal + QLatin1Char('\n');
}

QString doctorText(const QVariantList &checks)
{
    QString out;
    for (const QVariant &v : checks) {
        const QVariantMap c = v.toMap();
        out += QStringLiteral("%1 %2: %3\n")
                   .arg(c.value(QStringLiteral("ok")).toBool() ? QStringLiteral("ok  ") : QStringLiteral("FAIL"),
                        s(c, "name"), s(c, "found"));
        if (!s(c, "fix").isEmpty())
            out += QStringLiteral("     fix: %1\n").arg(s(c, "fix"));
    }
    return out;
}

} // namespace ctlout
