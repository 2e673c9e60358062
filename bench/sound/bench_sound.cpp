// What a click's sound costs the thread that asks for it: players driven on
// that thread (as the window's thread once did) against the sound board, which
// only posts to its audio thread. Runs on the shipped sounds; opening a stream
// waits for the sound server, which is where a click once froze the window
// (then inside GStreamer, which the players no longer use).
#include "SoundBoard.h"
#include "SoundPlayers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kClicks = 300;

struct Figures
{
    double median = 0, p99 = 0, worst = 0, total = 0;
};

template <typename Click>
Figures time(Click click)
{
    std::vector<double> ms;
    ms.reserve(kClicks);
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < kClicks; ++i) {
        QElapsedTimer one;
        one.start();
        click(i);
        ms.push_back(one.nsecsElapsed() / 1e6);
        // A click every 20 ms, with the event loop running between them.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Figures f;
    f.total = all.nsecsElapsed() / 1e6;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[ms.size() * 99 / 100];
    f.worst = ms.back();
    return f;
}

void print(const char *name, const Figures &f)
{
    std::printf("%-34s median %7.3f ms  p99 %7.3f ms  worst %8.3f ms\n", name, f.median, f.p99,
                f.worst);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "qt.multimedia.*=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QFileInfo(QStringLiteral(KORVAN_MODULES)).absoluteFilePath();
    if (!QFileInfo::exists(root + QStringLiteral("/media/02.wav"))) {
        std::fprintf(stderr, "bench_sound: no sounds under %s\n", qPrintable(root));
        return 2;
    }
    std::printf("%d sound-playing clicks, one every 20 ms, effects 1..4 in turn\n", kClicks);

    Figures direct;
    {
        SoundPlayers players(root);
        direct = time([&players](int i) { players.playEffect(1 + i % 4); });
        players.clearAll();
    }
    print("players on the window's thread", direct);

    Figures posted;
    {
        SoundBoard board(root, nullptr);
        posted = time([&board](int i) { board.playIndex(uchar(1 + i % 4)); });
        board.clearAll();
    }
    print("sound board (audio thread)", posted);
    std::printf("worst click, window's thread vs board: %.0fx\n",
                posted.worst > 0 ? direct.worst / posted.worst : 0.0);
    return 0;
}
