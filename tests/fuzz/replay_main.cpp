// Runs a fuzz target without libFuzzer: every file of the corpus folders given
// on the command line, then a number of generated inputs from a fixed seed
// (built from fragments the parsers care about, and plain noise).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

// Defined by whichever fuzz target is linked in; this file supplies main in place of libFuzzer's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// Passes the buffer's bytes and length to the target; main ignores the returned value.
int run(const QByteArray &input)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()),
                                  size_t(input.size()));
}

// The "\0" entry is an empty C string, so generate treats it specially.
const char *const kFragments[] = {
    "    [Down]", "      [Up]", "   [Delay]", "[Down]", "[Up]", "[Delay]", "A", "Z", ",", " ",
    "MS-L", "MS-B5", "Left Ctrl", "None", "0", "5", "10", "100", "65535", "655360", "-1",
    "2147483647", "99999999999", "+7", "0x10", "\n", "\r\n", "\t", "\"", "\\", "=", ";", "#",
    "[config]\n", "[macro]\n", "total=", "index=", "repeat=", "did=", "0=", "1=", "@Invalid()",
    "@ByteArray(", "@Variant(", "%U", "\\x", "\xc3\xa4", "\xff", "\xe2\x82", "\0",
};

QByteArray generate(std::mt19937 &rng)
{
    QByteArray out;
    // Zero pieces is possible, so the empty input is among the generated ones.
    const int pieces = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int i = 0; i < pieces; ++i) {
        // One piece in five is a random byte; the rest are fragments.
        if (std::uniform_int_distribution<int>(0, 4)(rng) == 0) {
            out.append(char(std::uniform_int_distribution<int>(0, 255)(rng)));
        } else {
            const size_t n = sizeof kFragments / sizeof kFragments[0];
            const char *f = kFragments[std::uniform_int_distribution<size_t>(0, n - 1)(rng)];
            // QByteArray(f) stops at the first NUL, so "\0" would add nothing; it is appended as
            // one zero byte instead.
            out.append(*f ? QByteArray(f) : QByteArray(1, '\0'));
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    int generated = 3000;
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A trailing "--generated" with no count falls through and is read as a path. A count that
        // is not a number gives 0 generated inputs.
        if (arg == QLatin1String("--generated") && i + 1 < argc) {
            generated = QString::fromLocal8Bit(argv[++i]).toInt();
            continue;
        }
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            // Files are sorted by name, so the replay order is the same on every run; subfolders
            // are not entered.
            for (const QString &name : QDir(arg).entryList(QDir::Files, QDir::Name))
                files << arg + QLatin1Char('/') + name;
        } else {
            files << arg;
        }
        for (const QString &path : files) {
            QFile f(path);
            // An unreadable path exits with code 2 before any generated input runs.
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 2;
            }
            run(f.readAll());
            ++replayed;
        }
    }
    // The fixed seed makes the generated inputs the same sequence on every run.
    std::mt19937 rng(20240611u);
    for (int i = 0; i < generated; ++i)
        run(generate(rng));
    std::printf("replayed %d corpus inputs and %d generated inputs\n", replayed, generated);
    return 0;
}
