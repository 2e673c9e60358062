#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

// A sound decoded once into 16-bit PCM, which an audio sink plays with no
// media framework under it: GStreamer cost 16 MB and a steady 1 % of a core
// for a looping background.
struct SoundPcm
{
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;   // interleaved signed 16-bit, native byte order

    QAudioFormat format() const;
    qint64 durationUs() const;
};

// At most this much PCM is kept (some three minutes of stereo): a longer
// track is cut there, so a file cannot take the memory.
constexpr qsizetype kMaxSoundBytes = 32 * 1024 * 1024;

// WAV (PCM, 8 or 16 bits) or MPEG audio (MP3), told apart by the content, not
// the name. Empty when missing, unreadable, damaged or silent-empty.
std::optional<SoundPcm> decodeSound(const QByteArray &file);
std::optional<SoundPcm> decodeSoundFile(const QString &path);
