// Fuzz target: a profile file as the pages read it: lighting record, palette,
// user pictures, key assignments and combination keys, and the default profile.
#include "DeviceBytes.h"
#include "FuzzTree.h"
#include "LightingRecord.h"
#include "ProfileStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("setting/p1.bin", data, size);
    tree.write("setting/pD.bin", data, size);
    ProfileStore store(tree.root, 1);
    if (store.ledType().size() > kLedTypeValues)
        std::abort();
    // The lighting pages' reading of the record: whole, key part, or nothing.
    LightingRecord record;
    record.read(store.ledType());
    const int held = int(record.bytes().size());
    if ((held != 0 && held != LightingRecord::kKeyPartSize && held != LightingRecord::kSize)
        || record.backEffect() > 31 || record.backSpeed() > 7 || record.backColour() > 7)
        std::abort();
    const QVariantList palette = store.palette();
    if (palette.size() > kPaletteValues)
        std::abort();
    paletteBlock(palette);
    for (int i = 0; i < 5; ++i) {
        // A missing picture always becomes the same zeros: not worth a run each.
        const QVariantList stored = store.userPicture(i);
        if (stored.isEmpty())
            continue;
        const QVariantList picture = userPictureOrZeros(stored);
        if (picture.size() != kUserPictureValues)
            std::abort();
        picturePlanes(picture);
    }
    for (int layout : {0, 3})
        for (int c = 0; c < 128; c += 9)
            if (store.keyDefine(quint8(layout), c).size() > 2)
                std::abort();
    store.comboKeys();
    store.defaultValue(QStringLiteral("color/color"));
    return 0;
}
