// Fuzz target: reading a macro file of arbitrary content, and encoding what it holds.
#include "FuzzTree.h"
#include "MacroCode.h"
#include "MacroStore.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One tree for all inputs: rewriting the same file is part of what is tested.
    static const FuzzTree tree;
    const QString &modules = tree.root;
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
