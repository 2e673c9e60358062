// Fuzz target: the application settings and the device description list
// (the same INI reader, and the list the scan builds from it).
#include "AppSettingsStore.h"
#include "DevInfo.h"
#include "FuzzTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("setting/apConfig.bin", data, size);
    {
        AppSettingsStore store(tree.root);
        const QVariantList list = store.load();
        if (list.size() > AppSettingsStore::kMaxEntries)
            std::abort();
        store.windowTitle();
        const QStringList names = store.productNames();
        readDevInfoList(store.filePath(), names);
    }
    return 0;
}
