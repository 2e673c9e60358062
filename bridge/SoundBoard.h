#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QList>
#include <QUrl>

#include <array>

class QAudioOutput;

// The interface sounds: a looping background track (player 0) and four effects
// (players 1..4), each player with an audio output of its own so they overlap.
// The files are <root>/media/00.mp3 and 01.wav .. 04.wav. A player is made when
// it is first played: five GStreamer players cost some 45 ms, too much for the
// window's start.
class SoundBoard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPlayers = 5;

    SoundBoard(const QString &root, QObject *parent);
    ~SoundBoard() override;

    void setAudioEnabled(bool enabled);
    bool audioEnabled() const { return enabled; }

    // Disabled: nothing. 0: the background; 1..4: that effect from its start;
    // anything else: nothing.
    void playIndex(uchar index);
    // Starts the background whatever the audio flag says.
    void playBackground();
    // Stops every player and drops its source.
    void clearAll();

    // The player of a sound number (0..4), for inspection; nullptr outside and
    // before its first use. A player that failed on its file is replaced by a
    // fresh one when next used, so do not keep the pointer across calls.
    QMediaPlayer *player(int index) const;
    QUrl sourceFor(int index) const;
    // The sound numbers played (not refused) since the last clearAll(), oldest
    // first, at most kPlayedKept of them; for checks of the scene.
    static constexpr int kPlayedKept = 16;
    QList<int> playedSinceClear() const { return played; }

private:
    QMediaPlayer *createPlayer(int index);
    void clearPlayer(int index);
    QMediaPlayer *readyPlayer(int index);

    QString root;
    bool enabled = true;
    quint64 clearCount = 0;
    QList<int> played;
    std::array<QMediaPlayer *, kPlayers> players{};
};
