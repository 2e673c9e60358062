#include "SoundBoard.h"

#include "SoundPlayers.h"

#include <QDebug>
#include <QThread>

static_assert(SoundBoard::kPlayers == SoundPlayers::kPlayers);

SoundBoard::SoundBoard(const QString &modulesRoot, QObject *parent) : QObject(parent), root(modulesRoot) {}

SoundBoard::~SoundBoard()
{
    if (!thread)
        return;
    post([](SoundPlayers &p) { p.clearAll(); });
    thread->quit();
    // A back-end stuck for good must not hold up the program's exit: the
    // thread and its players are then left to the process's end.
    if (!thread->wait(2000)) {
        qWarning("Sound: the audio thread does not answer; leaving it behind");
        return;
    }
    delete thread;
}

SoundPlayers *SoundBoard::ensurePlayers() const
{
    if (players)
        return players;
    thread = new QThread;
    players = new SoundPlayers(root);
    thread->setObjectName(QStringLiteral("korvan-sound"));
    players->moveToThread(thread);
    // The players go with their thread's end, on that thread.
    connect(thread, &QThread::finished, players, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    return players;
}

QThread *SoundBoard::audioThread() const
{
    ensurePlayers();
    return thread;
}

void SoundBoard::post(std::function<void(SoundPlayers &)> request)
{
    SoundPlayers *target = ensurePlayers();
    QMetaObject::invokeMethod(target, [target, request = std::move(request)] { request(*target); },
                              Qt::QueuedConnection);
}

void SoundBoard::inspect(const std::function<void(SoundPlayers &)> &look) const
{
    SoundPlayers *target = ensurePlayers();
    QMetaObject::invokeMethod(target, [target, &look] { look(*target); },
                              Qt::BlockingQueuedConnection);
}

void SoundBoard::setAudioEnabled(bool isEnabled)
{
    enabled = isEnabled;
}

void SoundBoard::playIndex(uchar index)
{
    if (!enabled || index >= kPlayers)
        return;
    if (played.size() == kPlayedKept)
        played.removeFirst();
    played.append(index);
    if (index == 0)
        playBackground();
    else
        post([index](SoundPlayers &p) { p.playEffect(index); });
}

void SoundBoard::playBackground()
{
    post([](SoundPlayers &p) { p.playBackground(); });
}

void SoundBoard::clearAll()
{
    played.clear();
    // Nothing has sounded yet: nothing to stop, and no thread made for it.
    if (players)
        post([](SoundPlayers &p) { p.clearAll(); });
}

QUrl SoundBoard::sourceFor(int index) const
{
    return SoundPlayers::sourceFor(root, index);
}
