#pragma once
// WAV files built in memory for the sound tests: a chunk at a time, or a
// whole short tone.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace wav {

inline QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

inline QByteArray u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

// A chunk with its size (or a declared one that lies), padded to even length.
inline QByteArray chunk(const char *id, const QByteArray &body, quint32 declared = 0)
{
    QByteArray out = QByteArray(id, 4) + u32(declared ? declared : quint32(body.size())) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// A "fmt " chunk's body.
inline QByteArray fmt(quint16 tag, int channels, int rate, int bits)
{
    const int block = channels * bits / 8;
    return u16(tag) + u16(quint16(channels)) + u32(quint32(rate)) + u32(quint32(rate * block))
           + u16(quint16(block)) + u16(quint16(bits));
}

inline QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

inline QByteArray samples16(std::initializer_list<qint16> values)
{
    QByteArray out;
    for (qint16 v : values)
        out += u16(quint16(v));
    return out;
}

// A mono 16-bit square tone at 8 kHz, so a player reaches its end quickly.
inline QByteArray tone(int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 8) % 2 ? 4000 : -4000), pcm.data() + 2 * i);
    return riff(chunk("fmt ", fmt(1, 1, rate, 16)) + chunk("data", pcm));
}

} // namespace wav
