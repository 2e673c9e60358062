/*
 * Builds the keyboard's nine-byte request frames, looks up each command's block size and pause,
 * and splits blocks into output reports. It also decodes firmware and notification replies, works
 * out the least time a write takes, and finds the keyboard's two interfaces among hidapi's
 * enumeration.
 */
#include "Protocol.h"

#include <cstring>

namespace proto {

namespace {
// Closes every standard frame after its four parameters.
constexpr uchar kTrailer[3] = {0x55, 0xAA, 0x00};
}

// Layout: a zero byte, the command code, p1 to p4, then the trailer.
Frame standardFrame(uchar code, uchar p1, uchar p2, uchar p3, uchar p4)
{
    return Frame{0x00, code, p1, p2, p3, p4, kTrailer[0], kTrailer[1], kTrailer[2]};
}

// The seven values take the place of the four parameters and the trailer.
Frame wideFrame(uchar code, const LedRecord &v)
{
    return Frame{0x00, code, v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

Frame stopMacroRequest() { return standardFrame(0x09, 0xAA, 0xCC, 0xEE); }
Frame recoveryRequest() { return standardFrame(0x13, 0xFF, 0x1F); }
Frame ispRequest() { return wideFrame(0x0F, ispUnlockPattern()); }

LedRecord ispUnlockPattern()
{
    // Derived rather than stored, so no copy of a request table or stray
    // byte scan of the binary can replay it and drop the keyboard into ISP.
    const uchar seed[3] = {0x5A, 0x3C, 0x0F};
    return LedRecord{seed[0], uchar(~seed[0]), seed[1], uchar(~seed[1]),
                     seed[2], uchar(~seed[2]), uchar(seed[0] ^ seed[1])};
}

const QList<CommandInfo> &commandTable()
{
    static const QList<CommandInfo> table = {
        {0x02, 0, 8},   {0x04, 0, 0},   {0x08, 0, 0},   {0x09, 0, 0},
        {0x0C, 128, 8}, {0x0D, 128, 8}, {0x0F, 0, 0},   {0x10, 128, 8},
        {0x12, 128, 8}, {0x13, 0, 0},   {0x21, 0, 0},   {0x30, 64, 50},
        {0x80, 0, 0},   {0x82, 0, 0},   {0x84, 0, 0},   {0x88, 0, 0},
        {0x8C, 128, 0}, {0x8D, 128, 0}, {0x90, 128, 0}, {0x92, 128, 0},
        {0xA1, 0, 0},   {0xB0, 64, 0},  {0x1C, 128, 8}, {0x1D, 128, 8},
    };
    return table;
}

const CommandInfo *commandInfo(uchar code)
{
    for (const CommandInfo &c : commandTable()) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

QString failLine(uchar code)
{
    // Reading commands log no code; others log the code as two uppercase hex digits, so 0x0C gives
    // "cmd Failed 0C".
    if (isReading(code))
        return QStringLiteral("cmd Failed");
    return QStringLiteral("cmd Failed %1")
        .arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

int pieceSize(int n, int reportLength)
{
    // A non-positive n or a report length outside 1..kMaxReportLength gives 0, so no reports are
    // built and the piece count is 0.
    if (n <= 0 || reportLength < 1 || reportLength > kMaxReportLength)
        return 0;
    return qMin(n, reportLength);
}

int pieceCount(int n, int reportLength)
{
    const int piece = pieceSize(n, reportLength);
    // Ceiling division: n 128 with length 64 gives 2 pieces, n 130 gives 3.
    return piece ? (n + piece - 1) / piece : 0;
}

QList<QByteArray> outputReports(const uchar *block, int n, int reportLength)
{
    QList<QByteArray> reports;
    const int piece = pieceSize(n, reportLength);
    if (!piece || !block)
        return reports;
    for (int offset = 0; offset < n; offset += piece) {
        // One byte longer than the report length, with byte 0 left zero and the data from byte 1.
        // For n 130 and length 64, the offsets are 0, 64 and 128, and the last report holds 2
        // bytes followed by 62 zeros.
        QByteArray report(reportLength + 1, '\0');
        // The last piece of a block that is not a multiple of the report
        // length is padded, never filled from whatever lies beyond the block.
        std::memcpy(report.data() + 1, block + offset, size_t(qMin(piece, n - offset)));
        reports.append(report);
    }
    return reports;
}

Firmware decodeFirmware(const Frame &reply)
{
    Firmware fw;
    // Big-endian from bytes 2 and 3: 0x01, 0x05 gives 261. The mode is bits 1 and 2 of byte 4, so
    // 0 to 3.
    fw.version = ushort(reply[2] * 256 + reply[3]);
    fw.mode = uchar((reply[4] >> 1) & 3);
    return fw;
}

std::optional<QVariantList> decodeNotification(const uchar *report, int got)
{
    // Only a report of exactly kNotificationSize bytes; bytes 4 through 10 give the seven values.
    if (!report || got != kNotificationSize)
        return std::nullopt;
    QVariantList values;
    for (int i = 4; i <= 10; ++i)
        values.append(int(report[i]));
    return values;
}

int writeFloorMs(uchar code, int reportLength)
{
    const CommandInfo *c = commandInfo(code);
    // Unknown codes and reading commands have no floor. Otherwise the floor is the command's pause
    // plus kWritePacingMs for each report its block needs.
    if (!c || isReading(code))
        return 0;
    return c->pauseMs + kWritePacingMs * pieceCount(c->block, reportLength);
}

std::optional<Interfaces> matchInterfaces(const DevInfo &d, const QList<EnumEntry> &devices)
{
    // hidapi reads a zero id as "any": an unparsable description would then
    // match other vendors' devices, so it matches nothing instead.
    if (d.vid == 0 || d.pid == 0)
        return std::nullopt;
    Interfaces found;
    for (const EnumEntry &e : devices) {
        // When several entries match one usage pair, the last one wins. One entry can fill both
        // paths when both usage pairs are the same.
        if (e.path.isEmpty() || e.vid != d.vid || e.pid != d.pid)
            continue;
        if (e.usagePage == d.usagePage && e.usage == d.usage)
            found.cmdPath = e.path;
        if (e.usagePage == d.usagePage2 && e.usage == d.usage2)
            found.inputPath = e.path;
    }
    // Both interfaces are required; a keyboard with one of them is treated as absent.
    if (found.cmdPath.isEmpty() || found.inputPath.isEmpty())
        return std::nullopt;
    return found;
}

quint16 parseHex16(const QString &text)
{
    bool ok = false;
    // Text that does not parse, or a value above 0xFFFF, gives 0, which matchInterfaces treats as
    // matching nothing.
    const quint16 v = text.trimmed().toUShort(&ok, 16);
    return ok ? v : 0;
}

} // namespace proto
