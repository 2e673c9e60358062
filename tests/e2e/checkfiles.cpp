// korvan-checkfiles MODULES: every run-time file under MODULES parses, and the
// files the program writes are complete (every list as long as designed, every
// macro step its total promises). Prints each problem; exits 1 on any.
// A file set aside as "<name>.damaged" or a save's temporary left beside its
// file counts as a problem.
#include "RuntimeFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <cstdio>

namespace {

// Counts every problem reported across all files; main exits with 1 whenever it is non-zero.
int problems = 0;

void problem(const QString &path, const QString &what)
{
    std::printf("%s: %s\n", qPrintable(path), qPrintable(what));
    ++problems;
}

// A string list or variant list gives its element count. Any other value counts as one item, or as
// none when its string form is empty, so a lone "5" has length 1.
int listLength(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QStringList)
        return int(v.toStringList().size());
    if (v.metaType().id() == QMetaType::QVariantList)
        return int(v.toList().size());
    return v.toString().isEmpty() ? 0 : 1;
}

void checkProfile(const QString &path)
{
    const QSettings s(path, QSettings::IniFormat);
    for (const QString &key : s.allKeys()) {
        int want = 0;
        // Keys outside these four families keep want at 0 and are not checked. For example,
        // "color/color" holding 20 values is reported as "holds 20 values, not 21".
        if (key == QLatin1String("color/ledType"))
            want = 7;
        else if (key == QLatin1String("color/color"))
            want = 21;
        else if (key.startsWith(QLatin1String("userPicture/")))
            want = 512;
        else if (key.startsWith(QLatin1String("keydefine")) || key.startsWith(QLatin1String("combokey/")))
            want = 2;
        if (want && listLength(s.value(key)) != want)
            problem(path, QStringLiteral("%1 holds %2 values, not %3").arg(key).arg(listLength(s.value(key))).arg(want));
    }
}

void checkMacro(const QString &path)
{
    const QSettings s(path, QSettings::IniFormat);
    // Each missing config key is reported separately, and the step check still runs.
    for (const char *key : {"config/index", "config/total", "config/repeat"})
        if (!s.contains(QLatin1String(key)))
            problem(path, QStringLiteral("no %1").arg(QLatin1String(key)));
    // A missing or non-numeric total reads as 0, so no step is checked. With a total of 3, the
    // keys macro/0, macro/1 and macro/2 must all exist.
    const int total = s.value(QStringLiteral("config/total")).toInt();
    for (int i = 0; i < total; ++i)
        if (!s.contains(QStringLiteral("macro/%1").arg(i)))
            problem(path, QStringLiteral("step %1 of %2 missing").arg(i).arg(total));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --leftovers-ok: just after a kill, before the next start clears them.
    const bool leftoversOk = argc == 3 && QByteArray(argv[1]) == "--leftovers-ok";
    if (argc != 2 && !leftoversOk) {
        std::fprintf(stderr, "usage: korvan-checkfiles [--leftovers-ok] MODULES\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[argc - 1]);
    // Matches names ending in ".bin." followed by exactly six letters or digits, such as
    // "p1.bin.a1B2c3".
    static const QRegularExpression temporary(QStringLiteral("\\.bin\\.[A-Za-z0-9]{6}$"));
    int files = 0;
    for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("macro"), QStringLiteral("i18n")}) {
        QDirIterator it(root + QLatin1Char('/') + sub, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            // Lock files are skipped without being counted or checked.
            if (name.endsWith(QLatin1String(".lock")))
                continue;
            if (temporary.match(name).hasMatch()) {
                if (!leftoversOk)
                    problem(path, QStringLiteral("a save's temporary left behind"));
                continue;
            }
            if (name.endsWith(QLatin1String(".damaged"))) {
                problem(path, QStringLiteral("a file was found damaged"));
                continue;
            }
            // Only files handed to checkSettingsFile are counted, so temporaries, locks and
            // damaged markers are left out of the total.
            ++files;
            const FileCheck check = checkSettingsFile(path);
            // A file that fails to parse gets no content checks, so one damaged file yields one
            // problem.
            if (check.damaged) {
                problem(path, check.reason);
                continue;
            }
            // Every file under macro is checked as a macro. Elsewhere, only names like "p12.bin"
            // get profile checks, and other files are checked for parsing only.
            if (sub == QLatin1String("macro"))
                checkMacro(path);
            else if (QRegularExpression(QStringLiteral("^p\\d+\\.bin$")).match(name).hasMatch())
                checkProfile(path);
        }
    }
    std::printf("checked %d files under %s: %d problem(s)\n", files, qPrintable(root), problems);
    // A usage error returns 2, which keeps it apart from finding problems.
    return problems ? 1 : 0;
}
