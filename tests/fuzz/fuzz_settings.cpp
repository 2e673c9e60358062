// Fuzz target: the application settings and the device description list
// (the same INI reader, and the list the scan builds from it).
#include "AppSettingsStore.h"
#include "DevInfo.h"
#include "FuzzTree.h"
#include "SettingsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("setting/apConfig.bin", data, size);
    {
        AppSettingsStore store(tree.root);
        const QVariantList list = store.load();
        if (list.size() > AppSettingsStore::kMaxEntries)
            std::abort();
        // The panel's reading of it stays in range whatever the file holds.
        const SettingsList reader;
        const QVariantMap fields = reader.decode(list, {});
        if (!list.isEmpty()) {
            const int swatch = fields.value(QStringLiteral("swatchIndex")).toInt();
            const int brightness = fields.value(QStringLiteral("brightness")).toInt();
            if (fields.value(QStringLiteral("skin")).toInt() < 1 || swatch < 0 || swatch > 6 || brightness < 0
                || brightness > 7 || fields.value(QStringLiteral("swatches")).toList().size() != 21)
                std::abort();
            for (const QVariant &byte : fields.value(QStringLiteral("swatches")).toList())
                if (byte.toInt() < 0 || byte.toInt() > 255)
                    std::abort();
            if (reader.encode(fields).size() != SettingsList::kSize)
                std::abort();
        }
        store.windowTitle();
        const QStringList names = store.productNames();
        readDevInfoList(store.filePath(), names);
    }
    return 0;
}
