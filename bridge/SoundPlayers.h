#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <array>

// The interface sounds' players: a looping background track (player 0) and
// four effects (players 1..4), each with an audio output of its own so they
// overlap. The files are <root>/media/00.mp3 and 01.wav .. 04.wav. A player is
// made when it is first played: five GStreamer players cost some 45 ms.
// Lives on the sound board's audio thread, where a back-end that stalls
// stalls nothing else; tests drive it directly on theirs.
class SoundPlayers : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPlayers = 5;

    explicit SoundPlayers(const QString &root, QObject *parent = nullptr);

    // 1..4: that effect from its start; anything else: nothing.
    void playEffect(int index);
    void playBackground();
    // Stops every player (each keeps its source); a pending loop restart is void.
    void clearAll();

    // The player of a sound number (0..4); nullptr outside and before its
    // first use. A player that failed on its file is replaced by a fresh one
    // when next used, so do not keep the pointer across calls.
    QMediaPlayer *player(int index) const;
    static QUrl sourceFor(const QString &root, int index);
    QUrl sourceFor(int index) const { return sourceFor(root, index); }

private:
    QMediaPlayer *createPlayer(int index);
    void clearPlayer(int index);
    QMediaPlayer *readyPlayer(int index);
    void start(int index);

    QString root;
    quint64 clearCount = 0;
    std::array<QMediaPlayer *, kPlayers> players{};
};
