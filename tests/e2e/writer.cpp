// korvan-writer MODULES: writes profiles, macros and the application settings
// through the program's own stores, as fast as it can, until it is killed.
// The kill -9 test stops it at random moments and checks what it left.
#include "AppSettingsStore.h"
#include "HardwareDefinition.h"
#include "MacroStore.h"
#include "ProfileStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

namespace {

QVariantList numbers(std::mt19937 &rng, int n, int max)
{
    QVariantList list;
    for (int i = 0; i < n; ++i)
        list << int(rng() % uint(max + 1));
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvan-writer MODULES\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    std::mt19937 rng(std::random_device{}());
    ProfileStore profiles(root, readHwHeader(root).maxProfile);
    MacroStore macros(root);
    AppSettingsStore settings(root);
    std::printf("writing\n");
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
        QSettings *profile = profiles.at(int(round % unsigned(qMax(1, profiles.count()))));
        if (profile) {
            profile->setValue(QStringLiteral("color/ledType"), numbers(rng, 7, 9));
            profile->setValue(QStringLiteral("color/color"), numbers(rng, 21, 255));
            profile->setValue(QStringLiteral("userPicture/%1").arg(round % 5), numbers(rng, 512, 255));
            for (int c = 0; c < 128; c += 7)
                profile->setValue(QStringLiteral("keydefine0/%1").arg(c), numbers(rng, 2, 255));
            profile->sync();
        }
        const QString name = MacroStore::numberedName(int(round % 17) + 1);
        if (macros.exists(name)) {
            QStringList steps;
            const int n = int(rng() % 200);
            for (int i = 0; i < n; ++i)
                steps << (i % 2 ? QStringLiteral("A      [Up]") : QStringLiteral("A    [Down]"));
            macros.saveLines(name, steps);
            macros.setConfig(name, {int(round % 17), 0, int(rng() % 9) + 1}, 0);
        }
        // The settings page's values mean something (skin, language, ...):
        // what is there is written back, as the page does on every change.
        if (round % 5 == 0)
            settings.save(settings.load());
    }
}
