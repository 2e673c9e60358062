// Fuzz target: the owed-changes record (unsent.bin), judged against a profile
// file of the same bytes, and the lock-file reader that decides whether a
// lock left in the folder has a live holder.
#include "FuzzTree.h"
#include "ProfileStore.h"
#include "RuntimeFiles.h"
#include "UnsentAreas.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTree tree;
    tree.write("setting/unsent.bin", data, size);
    tree.write("setting/p1.bin", data, size);
    tree.write("setting/p1.bin.lock", data, size);
    {
        const ProfileStore profiles(tree.root, 5);
        UnsentAreas record(tree.root + QStringLiteral("/setting/unsent.bin"));
        const QString why = record.setAsideIfForeign(
            [&profiles](int p, const QString &area) { return !profiles.at(p) || profiles.holdsArea(p, area); });
        // What is still owed is only ever known areas of known profiles, and a
        // file set aside owes nothing.
        const QMap<int, QStringList> owed = record.all();
        if (!why.isEmpty() && !owed.isEmpty())
            std::abort();
        for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
            if (it.key() < 0 || it.key() >= 10)
                std::abort();
            for (const QString &area : it.value())
                if (!UnsentAreas::isArea(area))
                    std::abort();
        }
        // Nobody holds the lock file: abandoned unless its pid runs.
        lockAbandoned(tree.root + QStringLiteral("/setting/p1.bin.lock"), 0);
        removeLeftoverTemporaries(tree.root);
    }
    return 0;
}
