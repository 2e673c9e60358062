/*
 * Turns a sound file's bytes into interleaved signed 16-bit PCM in a SoundPcm. decodeSound looks
 * at the content: a RIFF header with WAVE at offset 8 goes to the WAV chunk parser, and anything
 * else goes to mpg123. Both decoders hand their result to finished(), which refuses implausible
 * formats, drops a trailing partial frame and refuses empty data. Both stop at kMaxSoundBytes of
 * PCM, and decodeSoundFile refuses a file larger than four times that before reading it. format()
 * and durationUs() describe the result to the audio sink that plays it.
 */
#include "SoundData.h"

#include <QFile>
#include <QtEndian>

#include <mpg123.h>

#include <memory>

QAudioFormat SoundPcm::format() const
{
    QAudioFormat f;
    f.setSampleRate(sampleRate);
    f.setChannelCount(channels);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

qint64 SoundPcm::durationUs() const
{
    if (sampleRate <= 0 || channels <= 0)
        return 0;
    // Whole frames (bytes over 2 × channels) are counted first, then scaled, so a partial frame
    // adds nothing: 176400 stereo bytes at 44100 Hz are 44100 frames, which is 1000000 µs.
    return samples.size() / (2 * channels) * 1000000LL / sampleRate;
}

namespace {

bool plausible(int rate, int channels)
{
    // A rate outside 1000..384000 Hz or a channel count outside 1..8 is taken as a damaged header,
    // never as a format to play.
    return rate >= 1000 && rate <= 384000 && channels >= 1 && channels <= 8;
}

std::optional<SoundPcm> finished(SoundPcm pcm)
{
    if (!plausible(pcm.sampleRate, pcm.channels))
        return std::nullopt;
    const qsizetype frame = 2 * qsizetype(pcm.channels);
    // This cuts the data to whole frames: with 3 channels a frame is 6 bytes, so 1000 bytes become
    // 996.
    pcm.samples.truncate(pcm.samples.size() - pcm.samples.size() % frame);
    if (pcm.samples.isEmpty())
        return std::nullopt;
    return pcm;
}

// RIFF/WAVE with a PCM "fmt " chunk (plain or extensible) and a "data" chunk;
// a data size beyond the file's end is cut to what is there.
std::optional<SoundPcm> decodeWav(const QByteArray &file)
{
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    const qsizetype size = file.size();
    int rate = 0, channels = 0, bits = 0;
    bool haveFormat = false;
    // Chunks begin after the 12-byte RIFF header, which holds the "RIFF" id, its size and "WAVE".
    qsizetype at = 12;
    while (at + 8 <= size) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype length = qFromLittleEndian<quint32>(bytes + at + 4);
        const qsizetype body = at + 8;
        // The declared length can run past the file's end; every later read uses available, so it
        // stays inside the bytes that are there.
        const qsizetype available = qMin(length, size - body);
        if (id == "fmt ") {
            if (available < 16)
                return std::nullopt;
            const quint16 tag = qFromLittleEndian<quint16>(bytes + body);
            channels = qFromLittleEndian<quint16>(bytes + body + 2);
            rate = int(qFromLittleEndian<quint32>(bytes + body + 4));
            bits = qFromLittleEndian<quint16>(bytes + body + 14);
            // 1: PCM; 0xFFFE: extensible, whose sub-format starts with the same tag.
            const bool pcm = tag == 1 || (tag == 0xFFFE && available >= 26
                                          && qFromLittleEndian<quint16>(bytes + body + 24) == 1);
            if (!pcm || (bits != 8 && bits != 16) || !plausible(rate, channels))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk met before any fmt chunk has no format to read it by.
            if (!haveFormat)
                return std::nullopt;
            SoundPcm pcm{rate, channels, {}};
            if (bits == 16) {
                pcm.samples = file.mid(body, qMin(available, kMaxSoundBytes));
                if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
                    auto *s = reinterpret_cast<qint16 *>(pcm.samples.data());
                    for (qsizetype i = 0; i < pcm.samples.size() / 2; ++i)
                        s[i] = qFromLittleEndian(s[i]);
                }
            } else {   // 8 bits are unsigned
                // Each 8-bit byte becomes two output bytes, so only half the limit is taken and
                // the PCM stays within kMaxSoundBytes. Sample 255 becomes 127 << 8 = 32512, and 0
                // becomes -32768.
                const qsizetype count = qMin(available, kMaxSoundBytes / 2);
                pcm.samples.resize(count * 2);
                auto *s = reinterpret_cast<qint16 *>(pcm.samples.data());
                for (qsizetype i = 0; i < count; ++i)
                    s[i] = qint16((int(bytes[body + i]) - 128) << 8);
            }
            return finished(std::move(pcm));
        }
        // Without this stop, a huge declared length would move the next offset far past the data.
        if (length > size)   // a chunk past the end: nothing follows it
            break;
        // Chunks are padded to an even length: a 5-byte chunk is followed by one pad byte, so the
        // next chunk starts at body + 6.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

std::optional<SoundPcm> decodeMpeg(const QByteArray &file)
{
    // The static runs mpg123_init once per process; if it fails, every later MPEG decode comes
    // back empty.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready)
        return std::nullopt;
    int error = MPG123_OK;
    // The deleter frees the handle on every return below.
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, &error),
                                                                     &mpg123_delete);
    if (!handle)
        return std::nullopt;
    mpg123_handle *h = handle.get();
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16 bits at whatever rate and channel count the stream has.
    mpg123_format_none(h);
    const long *rates = nullptr;
    size_t rateCount = 0;
    // Output is limited to signed 16 bits, mono or stereo, at every rate the library knows, so
    // mpg123 converts whatever the stream holds.
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The whole file is fed at once in feed mode; when the input is used up, mpg123_read stops
    // returning MPG123_OK and the loop ends.
    if (mpg123_open_feed(h) != MPG123_OK
        || mpg123_feed(h, reinterpret_cast<const unsigned char *>(file.constData()), size_t(file.size()))
               != MPG123_OK)
        return std::nullopt;

    SoundPcm pcm;
    unsigned char chunk[16384];
    for (;;) {
        size_t done = 0;
        const int status = mpg123_read(h, chunk, sizeof chunk, &done);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            // One format per track: a stream that changes it midway ends there.
            if (!pcm.samples.isEmpty() && (rate != pcm.sampleRate || channels != pcm.channels))
                break;
            if (encoding != MPG123_ENC_SIGNED_16 || !plausible(int(rate), channels))
                return std::nullopt;
            pcm.sampleRate = int(rate);
            pcm.channels = channels;
            continue;
        }
        // Samples that arrive before any format is known are dropped, and an append takes only the
        // room left under the limit.
        if (done > 0 && pcm.channels > 0)
            pcm.samples.append(reinterpret_cast<const char *>(chunk),
                               qsizetype(qMin<size_t>(done, size_t(kMaxSoundBytes - pcm.samples.size()))));
        if (status != MPG123_OK || pcm.samples.size() >= kMaxSoundBytes)
            break;   // the end of the data, or damage that cannot be passed
    }
    return finished(std::move(pcm));
}

} // namespace

std::optional<SoundPcm> decodeSound(const QByteArray &file)
{
    // Any content that is not RIFF/WAVE goes to mpg123, which yields nothing for data that is not
    // MPEG audio.
    if (file.size() >= 12 && file.startsWith("RIFF") && file.mid(8, 4) == "WAVE")
        return decodeWav(file);
    return decodeMpeg(file);
}

std::optional<SoundPcm> decodeSoundFile(const QString &path)
{
    QFile f(path);
    // An interface sound is small; a file far beyond any track is not read.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4 * kMaxSoundBytes)
        return std::nullopt;
    return decodeSound(f.readAll());
}
