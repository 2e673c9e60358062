// Fuzz target: a profile file as the pages read it: lighting record, palette,
// user pictures, key assignments and combination keys.
#include "DeviceBytes.h"
#include "FuzzTree.h"
#include "HardwareDefinition.h"
#include "KeyTables.h"
#include "ProfileStore.h"
#include "RuntimeFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("setting/p1.bin", data, size);
    tree.write("setting/pD.bin", data, size);
    ProfileStore store(tree.root, 1);
    const QSettings *profile = store.current();
    if (!profile)
        std::abort();
    if (boundedList(profile->value(QStringLiteral("color/ledType"), 0), kLedTypeValues).size() > kLedTypeValues)
        std::abort();
    const QVariantList palette = boundedList(profile->value(QStringLiteral("color/color"), 0), kPaletteValues);
    paletteBlock(palette);
    for (int i = 0; i < 5; ++i) {
        const QVariantList picture = userPictureOrZeros(profile->value(QStringLiteral("userPicture/%1").arg(i), 0));
        if (picture.size() != kUserPictureValues)
            std::abort();
        picturePlanes(picture);
    }
    for (int layout : {0, 3})
        for (int c = 0; c < 128; c += 9)
            if (readKeydefine(profile, quint8(layout), c).size() > 2)
                std::abort();
    ComboKeyTable combo;
    readComboKeys(combo, profile);
    comboWord(combo, 5);
    store.defaultValue(QStringLiteral("color/color"));
    return 0;
}
