#pragma once
// Bytes of the keyboard's command link, built and read without any I/O so
// every frame can be checked against a table.

#include "DevInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace proto {

constexpr int kFeatureSize = 9;        // report id + command + seven bytes
constexpr int kNotificationSize = 12;  // lighting report on the input interface
constexpr int kWritePacingMs = 8;      // pause after every output report
// hidraw never carries more than this in one report; anything larger in the
// device list is a broken description, not a keyboard.
constexpr int kMaxReportLength = 4096;

using Frame = std::array<uchar, kFeatureSize>;
using LedRecord = std::array<uchar, 7>;

// 00, code, p1..p4, 55, AA, 00: the request of almost every command.
Frame standardFrame(uchar code, uchar p1 = 0, uchar p2 = 0, uchar p3 = 0, uchar p4 = 0);
// 00, code, seven values: 08H, the 88H reply pre-fill and 0FH.
Frame wideFrame(uchar code, const LedRecord &values);

Frame stopMacroRequest();   // 09H
Frame recoveryRequest();    // 13H
Frame ispRequest();         // 0FH
LedRecord ispUnlockPattern();

struct CommandInfo {
    uchar code = 0;
    int block = 0;    // bytes of the data phase: 0, 64 or 128
    int pauseMs = 0;  // writing commands: pause on the caller after starting the transfer
};

// The 24 commands in the order of the link's slots.
const QList<CommandInfo> &commandTable();
// nullptr for a code the keyboard does not know.
const CommandInfo *commandInfo(uchar code);
inline bool isReading(uchar code) { return code >= 0x80; }

// "cmd Failed 0C" for writing commands, "cmd Failed" for reading ones.
QString failLine(uchar code);

// Payload bytes carried by one report of a data phase; 0 when the block or
// the report length makes no data phase possible.
int pieceSize(int n, int reportLength);
int pieceCount(int n, int reportLength);

// The block as output reports: reportLength + 1 bytes each, report id 0,
// then the piece, zero padded. Empty when pieceSize() is 0.
QList<QByteArray> outputReports(const uchar *block, int n, int reportLength);

struct Firmware {
    ushort version = 0;
    uchar mode = 0;
};
Firmware decodeFirmware(const Frame &reply);

// The seven lighting values of a notification, only when exactly 12 bytes came.
std::optional<QVariantList> decodeNotification(const uchar *report, int got);

// Time a writing command costs at the least: its pause and the pacing of its
// output reports.
int writeFloorMs(uchar code, int reportLength);

// One entry of a hid_enumerate walk, as far as the scan looks at it.
struct EnumEntry {
    QString path;
    quint16 vid = 0;
    quint16 pid = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
};

struct Interfaces {
    QString cmdPath;
    QString inputPath;
};

// The command and input interfaces of a description among attached devices:
// the last match of each in enumeration order, and only when both are there.
std::optional<Interfaces> matchInterfaces(const DevInfo &d, const QList<EnumEntry> &devices);

// Device list values: hexadecimal text, 0 when it does not parse.
quint16 parseHex16(const QString &text);

} // namespace proto
