// skingen: draws every picture of a skin set into a folder.
//   skingen --skin N --out DIR [--layout HWDef.bin] [--shapes keycaps.ini]
// The key caps come from the shapes the hardware layout uses, sized by the
// shape table. Same input, same bytes: nothing random, no time stamps.

#include "skin.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    // Exit status 2 marks a command-line error; status 1 is kept for input and output failures.
    std::fprintf(stderr, "usage: skingen --skin 1|2 --out DIR [--layout HWDef.bin] [--shapes keycaps.ini]\n");
    return 2;
}

// Shape number -> pixel size, for every shape the layout's keys use (0 = no picture).
bool readShapes(const QString &layoutFile, const QString &shapesFile, QMap<int, QSize> *shapes,
                QString *error)
{
    // QSettings reads a missing file as empty, so existence is checked first to report the file
    // names.
    if (!QFileInfo::exists(layoutFile) || !QFileInfo::exists(shapesFile)) {
        *error = QStringLiteral("missing %1 or %2").arg(layoutFile, shapesFile);
        return false;
    }
    QSettings layout(layoutFile, QSettings::IniFormat);
    QSettings sizes(shapesFile, QSettings::IniFormat);
    // Entries are the integer-named keys of group 0; any other keys there are skipped.
    layout.beginGroup(QStringLiteral("0"));
    const QStringList keys = layout.childKeys();
    for (const QString &key : keys) {
        bool isEntry = false;
        key.toInt(&isEntry);
        if (!isEntry)
            continue;
        const QStringList fields = layout.value(key).toStringList();
        bool ok = false;
        // The third field of an entry is its key-cap shape. A short list, a non-number or a
        // negative shape stops the whole read.
        const int shape = fields.value(2).trimmed().toInt(&ok);
        if (fields.size() < 3 || !ok || shape < 0) {
            *error = QStringLiteral("entry %1 has no key-cap shape").arg(key);
            return false;
        }
        // Shape 0 means no picture, and a shape that already has a size is not looked up again.
        if (shape == 0 || shapes->contains(shape))
            continue;
        // The size comes from key k<shape> in group shapes and must be exactly two fields, each
        // from 1 to 1000; shapes/k7 = 50, 50 gives QSize(50, 50).
        const QStringList size = sizes.value(QStringLiteral("shapes/k%1").arg(shape)).toStringList();
        const int w = size.value(0).trimmed().toInt(), h = size.value(1).trimmed().toInt();
        if (size.size() != 2 || w <= 0 || h <= 0 || w > 1000 || h > 1000) {
            *error = QStringLiteral("no size for key-cap shape %1").arg(shape);
            return false;
        }
        shapes->insert(shape, QSize(w, h));
    }
    // A layout whose entries all use shape 0 leaves nothing to draw and counts as an error.
    if (shapes->isEmpty()) {
        *error = QStringLiteral("no key-cap shapes in %1").arg(layoutFile);
        return false;
    }
    return true;
}

bool write(const QImage &image, const QString &file, QString *error)
{
    // Creates any missing folders on the picture's path, because picture paths such as
    // frame/web_0.png include subfolders.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(file);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier picture untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    QImageWriter writer(&out, "png");
    // Converts from the premultiplied canvas format to plain ARGB32 before encoding the image as
    // PNG.
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        *error = writer.errorString();
        return false;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int skin = 0;
    QString outDir;
    QString layoutFile = QStringLiteral(KORVAN_SOURCE_DIR "/modules/setting/HWDef.bin");
    QString shapesFile = QStringLiteral(KORVAN_SOURCE_DIR "/tests/data/keycaps.ini");
    // Every option takes a value. An option in last place with nothing after it, or any unknown
    // option, prints the usage.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            return usage();
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (arg == QLatin1String("--skin"))
            skin = value.toInt();
        else if (arg == QLatin1String("--out"))
            outDir = value;
        else if (arg == QLatin1String("--layout"))
            layoutFile = value;
        else if (arg == QLatin1String("--shapes"))
            shapesFile = value;
        else
            return usage();
    }
    // Only skins 1 and 2 exist; a non-numeric --skin reads as 0 and is rejected as well.
    if ((skin != 1 && skin != 2) || outDir.isEmpty())
        return usage();

    QMap<int, QSize> shapes;
    QString error;
    if (!readShapes(layoutFile, shapesFile, &shapes, &error)) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    // Each picture is drawn only when its draw function runs here, and it is written before the
    // next one is drawn. The first failure ends the run with status 1.
    const QList<skingen::Picture> pictures = skingen::pictures(skingen::palette(skin), shapes);
    for (const skingen::Picture &picture : pictures) {
        if (!write(picture.draw(), QDir(outDir).filePath(picture.path), &error)) {
            std::fprintf(stderr, "skingen: %s: %s\n", qPrintable(picture.path), qPrintable(error));
            return 1;
        }
    }
    std::printf("skingen: skin %d, %lld pictures in %s\n", skin, qlonglong(pictures.size()),
                qPrintable(outDir));
    return 0;
}
