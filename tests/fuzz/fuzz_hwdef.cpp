// Fuzz target: the hardware definition and the key-code table, the key-name
// map built from them, and the hardware list as the scene reads it.
#include "FuzzTree.h"
#include "HardwareDefinition.h"
#include "HardwareList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    // The same bytes are written as both files, so each input exercises the hardware-definition
    // reader and the key-code reader at once.
    tree.write("setting/HWDef.bin", data, size);
    tree.write("setting/KeyCodeDef.bin", data, size);
    const HwHeader header = readHwHeader(tree.root);
    if (header.maxProfile > kMaxProfiles)
        std::abort();
    const QVariantList layout = readHwDefinition(tree.root, header.layoutType);
    const int entries = layout.value(0).toInt();
    // The reader's list must be a count followed by exactly six values per entry: a count of 3
    // needs 20 values. Any other shape, an empty list included, ends the run as a finding.
    if (layout.size() < 2 || entries < 0 || entries > kMaxKeyEntries || layout.size() != 2 + 6 * entries)
        std::abort();
    const QList<HardwareList::Key> keys = HardwareList::parseKeys(layout);
    const int slotCount = HardwareList::parseSlotCount(layout);
    // The parsers may drop entries but never add them, and the slot count must stay within
    // 0..kMaxSlots.
    if (keys.size() > entries || slotCount < 0 || slotCount > HardwareList::kMaxSlots)
        std::abort();
    const QVariantList names = readUsbStr(tree.root);
    const QVariantList codes = readUsbCode(tree.root);
    if (names.size() > kMaxKeyNames || codes.size() > kMaxKeyNames)
        std::abort();
    const KeyNameMap map = buildKeyNameMap(tree.root);
    // The map may hold no more entries than the shorter of the name and code lists.
    if (map.size() > std::min(names.size(), codes.size()))
        std::abort();
    return 0;
}
