// Fuzz target: what the keyboard sends back: feature replies, notification
// reports of any length, data-phase framing, and interface matching over an
// enumeration made of the input.
#include "DeviceBytes.h"
#include "Protocol.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    proto::Frame reply{};
    std::memcpy(reply.data(), data, std::min(size, reply.size()));
    const proto::Firmware fw = proto::decodeFirmware(reply);
    if (fw.mode > 3)
        std::abort();
    firmwareVersionText(fw.version);

    const int got = size ? int(int8_t(data[0])) : 0;   // what hid_read_timeout said, -128..127
    std::vector<uchar> report(size + 1);
    if (size)
        std::memcpy(report.data(), data, size);
    // The decoder only looks at as many bytes as the read claims and the buffer holds.
    const auto led = proto::decodeNotification(report.data(), std::min(got, int(size)));
    if (led && (led->size() != 7 || std::min(got, int(size)) != proto::kNotificationSize))
        std::abort();

    if (size >= 4) {
        const int n = data[1] * 2;
        const int reportLength = int(data[2]) * 16 + data[3] - 64;
        const int piece = proto::pieceSize(n, reportLength);
        if (piece < 0 || piece > std::max(0, n))
            std::abort();
        std::vector<uchar> block(size_t(std::max(n, 0)) + 1);
        const QList<QByteArray> reports = proto::outputReports(block.data(), n, reportLength);
        for (const QByteArray &r : reports)
            if (r.size() != reportLength + 1 || r.at(0) != 0)
                std::abort();
        byteList(block.data(), n);
    }

    DevInfo d;
    d.usagePage = 0xff01;
    d.usage = 1;
    d.usagePage2 = 0xff02;
    d.usage2 = 1;
    QList<proto::EnumEntry> attached;
    for (size_t i = 0; i + 4 <= size && attached.size() < 64; i += 4)
        attached.append({QString::number(i), 0x04d9, 0xa1cd, quint16(0xff00 | data[i]), quint16(data[i + 1] & 3)});
    if (const auto found = proto::matchInterfaces(d, attached))
        if (found->cmdPath.isEmpty() || found->inputPath.isEmpty())
            std::abort();
    return 0;
}
