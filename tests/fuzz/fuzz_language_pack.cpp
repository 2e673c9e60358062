// Fuzz target: a language pack, the list of packs and the names of codes.
#include "FuzzTree.h"
#include "LanguagePacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("i18n/lang_031000.ini", data, size);
    const LanguagePack pack = readLanguagePack(tree.root, QStringLiteral("031000"));
    if (pack.messages.size() != 4 || pack.strings.isEmpty() || pack.strings.size() > kMaxPackStrings + 1)
        std::abort();
    // The input's first bytes as a code, the way a file name would carry it.
    const QString code = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 12)));
    languageDisplayName(code);
    const LanguagePack other = readLanguagePack(tree.root, code);
    if (other.messages.size() != 4)
        std::abort();
    if (listLanguages(tree.root).size() != 1)
        std::abort();
    return 0;
}
