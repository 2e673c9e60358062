#pragma once

#include "SoundData.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <array>
#include <optional>

class QAudioSink;
class QIODevice;

// The interface sounds' players: a looping background track (0) and four
// effects (1..4), each with an audio sink of its own so they overlap. The
// files are <root>/media/00.mp3 and 01.wav .. 04.wav, decoded once into PCM
// when first played (again when the file changes). With no audio output
// there is nowhere to play: nothing is read, nothing runs.
// Lives on the sound board's audio thread; tests drive it directly on theirs.
class SoundPlayers : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPlayers = 5;

    explicit SoundPlayers(const QString &root, QObject *parent = nullptr);
    ~SoundPlayers() override;

    // 1..4: that effect from its start; anything else: nothing.
    void playEffect(int index);
    // The background from its start, looping without a gap.
    void playBackground();
    // Stops every player; a pending start of the background is void.
    void clearAll();
    // What an effect's end does (its sink calls it; tests end a sound at a
    // moment of their choosing).
    void soundEnded(int index);

    // The file a sound number was last decoded from (empty before its first
    // use, or when the file could not be decoded).
    QUrl loadedSource(int index) const;
    // Whether it sounds now, and for how long it has since its last start.
    bool isPlaying(int index) const;
    qint64 playedUs(int index) const;

    static QUrl sourceFor(const QString &root, int index);
    QUrl sourceFor(int index) const { return sourceFor(root, index); }

private:
    struct Voice
    {
        std::optional<SoundPcm> pcm;
        QUrl source;
        QDateTime modified;
        qint64 fileSize = -1;
        QAudioSink *sink = nullptr;
        QIODevice *input = nullptr;   // the sink's, while it plays
        qint64 at = 0;                // the next byte to write
        bool playing = false;
        quint64 ends = 0;             // so a late close spares a later sound's tail
        QTimer end;                   // an effect's last sample played
    };

    bool load(int index);
    void start(int index);
    void stop(int index);
    void topUp();

    QString root;
    quint64 clearCount = 0;
    std::array<Voice, kPlayers> voices;
    QTimer topUpTimer{this};   // children, so they move to the audio thread with us
};
