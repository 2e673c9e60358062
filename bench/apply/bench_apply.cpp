// Wall time of the lighting page's Apply at the link level against what the
// command set itself prescribes (pauses and 8 ms report pacing).
#include "DevInfo.h"
#include "Hid_Thread.h"
#include "Protocol.h"
#include "korvan_sim.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 8;

void applySequence(Hid_Thread &link, uchar run)
{
    uchar palette[64];
    for (int i = 0; i < 64; ++i)
        palette[i] = uchar((i * 7 + run) & 0x3F);
    link.hid_30H_SetSevenColor(palette);

    // One user picture: four 128-byte colour planes.
    uchar plane[128];
    for (uchar c = 0; c < 4; ++c) {
        for (int i = 0; i < 128; ++i)
            plane[i] = uchar(i + c * 31 + run);
        link.hid_12H_SetUserPicture(2, c, plane);
    }
    link.hid_08H_SetLEDType(0x0A, 4, 2, 1, 3, 0, 0);
    link.finishTransfer();
}

// "ALL SAVE": the colour page's apply, the backlighting page's apply and the
// key page's apply, in this order, as one operation like the scene's.
void allSaveSequence(Hid_Thread &link, uchar run)
{
    const Hid_Thread::Operation operation(&link);
    uchar palette[64];
    for (int i = 0; i < 64; ++i)
        palette[i] = uchar((i * 5 + run) & 0x3F);
    link.hid_30H_SetSevenColor(palette);
    uchar plane[128];
    for (uchar c = 0; c < 4; ++c) {
        for (int i = 0; i < 128; ++i)
            plane[i] = uchar(i * 3 + c + run);
        link.hid_12H_SetUserPicture(3, c, plane);
    }
    link.hid_08H_SetLEDType(0x36, 60, 1, 0, 7, 0xE0, 0x3C);
    link.hid_08H_SetLEDType(0x36, 60, 1, 0, 7, 0x41, 0x4C);
    uchar keys[256];
    for (int i = 0; i < 256; ++i)
        keys[i] = uchar(i + run);
    link.hid_0CH_SetKeyMatrix_1(keys);
    link.hid_0DH_SetKeyMatrix_2(keys + 128);
    link.finishTransfer();
}

struct Floors
{
    int summed = 0;
    int overlapped = 0;
};

Floors floorsOf(const std::vector<uchar> &sequence, int reportLength)
{
    Floors f;
    for (uchar code : sequence) {
        const proto::CommandInfo *c = proto::commandInfo(code);
        const int pacing = proto::kWritePacingMs * proto::pieceCount(c->block, reportLength);
        f.summed += proto::writeFloorMs(code, reportLength);
        f.overlapped += qMax(c->pauseMs, pacing);
    }
    return f;
}

template <typename Run>
std::vector<double> timeRuns(Hid_Thread &link, Run run)
{
    run(link, 0);   // warm-up: first opens, pool threads
    std::vector<double> runs;
    for (int r = 1; r <= kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        run(link, uchar(r));
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ksim::reset();

    Hid_Thread link;
    link.setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
    const QList<DeviceEntry> table = link.deviceTable();
    if (table.isEmpty() || table.first().cmdPath.isEmpty()) {
        std::fprintf(stderr, "bench_apply: the simulated keyboard was not found\n");
        return 1;
    }
    const int reportLength = table.first().reportLength;

    const uchar sequence[] = {0x30, 0x12, 0x12, 0x12, 0x12, 0x08};
    // Sum of every pause and every report's 8 ms, as if nothing overlapped.
    int floorMs = 0;
    // The slot's pause runs on the caller while the transfer paces its reports
    // on the pool; the next command starts when both are over.
    int overlappedMs = 0;
    for (uchar code : sequence) {
        const proto::CommandInfo *c = proto::commandInfo(code);
        const int pacing = proto::kWritePacingMs * proto::pieceCount(c->block, reportLength);
        floorMs += proto::writeFloorMs(code, reportLength);
        overlappedMs += qMax(c->pauseMs, pacing);
    }

    applySequence(link, 0);   // warm-up: first opens, pool threads
    std::vector<double> runs;
    for (int r = 1; r <= kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        applySequence(link, uchar(r));
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];

    std::printf("apply (30H palette, 4 x 12H planes, 08H record) on the simulated keyboard, %d runs\n",
                kRuns);
    std::printf("  wall time   median %.1f ms, min %.1f ms, max %.1f ms\n", median, runs.front(),
                runs.back());
    std::printf("  protocol floor      %d ms (pauses + 8 ms per output report, summed)\n", floorMs);
    std::printf("  ratio               %.3f (median / floor)\n", median / floorMs);
    std::printf("  overlapped floor    %d ms (pause and pacing of a command run side by side)\n",
                overlappedMs);
    std::printf("  ratio               %.3f (median / overlapped floor)\n",
                median / overlappedMs);

    const Floors all = floorsOf({0x30, 0x12, 0x12, 0x12, 0x12, 0x08, 0x08, 0x0C, 0x0D}, reportLength);
    const std::vector<double> allRuns = timeRuns(link, allSaveSequence);
    const double allMedian = allRuns[allRuns.size() / 2];
    std::printf("\n\"ALL SAVE\" (colour apply, backlighting apply, key apply: 30H, 4 x 12H, 08H, 08H, 0CH, 0DH), %d runs\n",
                kRuns);
    std::printf("  wall time   median %.1f ms, min %.1f ms, max %.1f ms\n", allMedian, allRuns.front(),
                allRuns.back());
    std::printf("  protocol floor      %d ms (summed)\n", all.summed);
    std::printf("  overlapped floor    %d ms\n", all.overlapped);
    std::printf("  ratio               %.3f (median / overlapped floor), target 1.05\n",
                allMedian / all.overlapped);
    return 0;
}
