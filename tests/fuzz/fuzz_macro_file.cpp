// Fuzz target: reading a macro file of arbitrary content, and encoding what it holds.
#include "MacroCode.h"
#include "MacroStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir tmp;
    static const bool ready = tmp.isValid() && QDir().mkpath(tmp.path() + QStringLiteral("/modules/macro"));
    if (!ready)
        std::abort();
    const QString modules = tmp.path() + QStringLiteral("/modules");
    MacroStore store(modules);
    {
        QFile f(store.filePath(QStringLiteral("fuzz")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QStringList lines = store.lines(QStringLiteral("fuzz"));
    if (lines.size() > MacroStore::kMaxLines)
        std::abort();
    const QVariantList config = store.config(QStringLiteral("fuzz"));
    if (config.size() != 2)
        std::abort();
    const QList<uchar> code = encodeMacro(lines, store.repeat(QStringLiteral("fuzz")),
                                          {{QStringLiteral("A"), 0x04}});
    macroSlotBlock(code);
    // Saving what was read must keep the file readable with the same steps.
    // A save is synced to disk, so only a share of the inputs take that path.
    if (size % 8 == 0 && store.saveLines(QStringLiteral("fuzz"), lines) && store.lines(QStringLiteral("fuzz")) != lines)
        std::abort();
    return 0;
}
