// Checks the shipped run-time tree as the program reads it: every INI file
// through QSettings, the sounds through the program's own decoding, the
// pictures through Qt's image readers.

#include "SoundData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRawFont>
#include <QRect>
#include <QSet>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Root of the source checkout, from a macro given at compile time. Every shipped file is read from
// its modules folder here, not from an install.
const QString kSource = QStringLiteral(KORVAN_SOURCE_DIR);
// Root of the build tree, from a second compile-time macro. Only firstRunInBuildTree reads it, to
// check the copies a build places beside the executable.
const QString kBuild = QStringLiteral(KORVAN_BUILD_DIR);
// The firmware slot of the Fn key. hardwareLayout requires the key in this slot to be named Fn
// with word 0. It is the one key skipped by the default-code checks.
constexpr int kFnSlot = 89;
// Firmware slots per profile. HWDef's total_FW must equal it. keydefine0 and combokey hold one
// entry per slot, and each userPicture list holds four values per slot.
constexpr int kSlots = 128;

// Maps a path relative to the run-time tree to the source checkout. For example, "setting/pD.bin"
// becomes <source>/modules/setting/pD.bin.
QString shipped(const QString &relative)
{
    return kSource + QStringLiteral("/modules/") + relative;
}

// The scene's built-in table, entries 1..123; the English pack must match it.
const char *const kEnglish[] = {
    "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
    "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
    "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
    "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
    "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON",
    "OFF", "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2",
    "SKIN 3", "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE", "MEDIA",
    "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4", "B5", "NEXT TRACK",
    "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP", "VOLUME DOWN",
    "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME",
    "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO",
    "COLOR", "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY", "LOAD",
    "SAVE", "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING",
    "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY",
    "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED",
    "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED",
    "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME",
    "ALL RESET", "ALL SAVE", "Start with the desktop",
    "Macro runs one-time after pressing the button",
    "Macro runs endless loop until button is released", "---RUN【 %1 】TIMES", "RUN TIMES",
    "KEY【 PRESS ANY 】", "KEY 【 %1 】", "MOUSE【 %1 】", "DELAY【 %1 】ms"};
// Element count of kEnglish. A pack's font/total must equal it, and strings/1 to strings/kStrings
// must all exist while the next number must not.
constexpr int kStrings = int(sizeof kEnglish / sizeof kEnglish[0]);

// Display names as the language list shows them; the numbers are Qt 4's
// QLocale enumeration values that the file names carry.
QString displayName(const QString &code)
{
    // Both maps are function-local statics, built on the first call and shared by every later
    // call.
    static const QMap<int, QString> languages = {
        {25, "CHINESE"}, {31, "ENGLISH"}, {37, "FRENCH"}, {42, "GERMAN"},
        {59, "JAPANESE"}, {66, "KOREAN"}, {96, "RUSSIAN"}, {111, "SPANISH"}};
    static const QMap<int, QString> countries = {{0, ""}, {44, " (Simp)"}, {208, " (Trad)"}};
    // The six-digit code splits into a three-digit language and a three-digit country. "025044"
    // gives 25 and 44, shown as "CHINESE (Simp)"; "031000" gives 31 and 0, shown as "ENGLISH".
    const int language = code.left(3).toInt();
    const int country = code.mid(3, 3).toInt();
    // An unknown number on either side gives an empty name. languageSet reports that as an unknown
    // language code.
    if (!languages.contains(language) || !countries.contains(country))
        return {};
    return languages[language] + countries[country];
}

// Texts a translated pack may share with English, each with its reason; any
// other text equal to English was left untranslated. "*" is every pack.
struct SameAsEnglish
{
    // The pack code this entry applies to, or "*" for every pack. The second loop of
    // packsTranslateEveryText only matches exact codes, so "*" entries are never checked for
    // staleness.
    const char *code;
    // Compared as whole texts, exactly as the English pack writes them.
    QStringList texts;
    // Kept for the reader only; no check reads it.
    const char *reason;
};
// Each text listed for a specific code must still be shared with English in that pack. A word
// translated later fails packsTranslateEveryText until its entry is removed.
const SameAsEnglish kSameAsEnglish[] = {
    {"*", {"B4", "B5"}, "the mouse buttons' names, as printed in manuals"},
    {"037000", {"OPTIONS", "DIRECTION", "ROTATION", "NORMAL", "MACRO", "ACTION", "YO-YO"},
     "French words spelt as the English ones"},
    {"042000", {"NEON", "ROTATION", "TEXT", "NORMAL", "SENSOR"}, "German words spelt as the English ones"},
    {"111000", {"COLOR", "NORMAL", "MACRO", "SENSOR", "Manual"}, "Spanish words spelt as the English ones"},
};

// A text with no letters outside its placeholders ("%1.") has nothing to translate.
bool hasWords(const QString &text)
{
    // Works on a copy so the caller's text is untouched by the removal.
    QString rest = text;
    // Strips %-digit placeholders first. "%1." then leaves only "." and counts as wordless, while
    // "DELAY【 %1 】ms" keeps its letters.
    rest.remove(QRegularExpression(QStringLiteral("%[0-9]")));
    return std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetter(); });
}

// Every text of a pack by where it is: strings/N, msg/N, status/name.
QMap<QString, QString> packTexts(const QString &code)
{
    // A pack that is missing or unreadable gives empty groups, so the returned map is empty.
    QSettings pack(shipped("i18n/lang_" + code + ".ini"), QSettings::IniFormat);
    QMap<QString, QString> texts;
    // Only these three groups are read. Keys become "strings/7", "msg/3" or "status/<name>", the
    // same for every pack, so English and a translation line up key by key.
    for (const QString &group : {"strings", "msg", "status"}) {
        pack.beginGroup(group);
        for (const QString &key : pack.childKeys())
            texts.insert(group + '/' + key, pack.value(key).toString());
        pack.endGroup();
    }
    return texts;
}

QStringList languageCodes()
{
    QStringList codes;
    // Sorted by name ignoring case, so the order is stable. "lang_031000.ini".mid(5, 6) yields
    // "031000".
    const QStringList files = QDir(shipped("i18n")).entryList({"lang_*.ini"}, QDir::Files,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        codes << file.mid(5, 6);
    return codes;
}

struct Key
{
    // Position from HWDef, size from the keycaps.ini row of the key's shape.
    QRect rect;
    // Shape number. It selects the size row shapes/k<shape> and the key-cap pictures
    // model_kb/k<shape>-0.png and -1.png.
    int shape = 0;
    QString name;
    int slot = -1;
    // The key's default word. profiles compares the two bytes of keydefine0/<slot> against it.
    uint word = 0;
    QPoint centre() const { return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2}; }
};

struct Layout
{
    QList<Key> keys;
    // A later key with the same slot overwrites the earlier one. hardwareLayout compares this
    // map's size with the key count to catch duplicates.
    QMap<int, int> bySlot;   // slot -> index into keys
    // One key pitch from keycaps.ini shapes/pitch. vortexSpirals divides gaps by it to count
    // rings, so it must be positive there.
    int pitch = 0;
    // Empty when every entry read. Otherwise it describes the first failing entry, and keys holds
    // only the entries read before it.
    QString error;
};

Layout readLayout()
{
    Layout layout;
    // The shape sizes and pitch come from a test-side file, not from the shipped tree.
    QSettings caps(kSource + QStringLiteral("/tests/data/keycaps.ini"), QSettings::IniFormat);
    layout.pitch = caps.value("shapes/pitch").toInt();
    QSettings hw(shipped("setting/HWDef.bin"), QSettings::IniFormat);
    // Entries are numbered from 1 to total_HW in group 0. A missing total reads as 0, which gives
    // an empty layout with no error.
    const int total = hw.value("0/total_HW").toInt();
    for (int i = 1; i <= total; ++i) {
        const QStringList f = hw.value("0/" + QString::number(i)).toStringList();
        // Each entry has six fields in this order: x, y, shape, name, slot, word.
        if (f.size() != 6) {
            layout.error = QStringLiteral("entry %1 has %2 fields").arg(i).arg(f.size());
            return layout;
        }
        Key key;
        // One flag for each numeric field: x, y, shape, slot and word. The name is text and is not
        // checked here.
        bool ok[5];
        const int x = f[0].toInt(&ok[0]);
        const int y = f[1].toInt(&ok[1]);
        key.shape = f[2].toInt(&ok[2]);
        key.name = f[3];
        key.slot = f[4].toInt(&ok[3]);
        key.word = f[5].toUInt(&ok[4]);
        const QStringList size = caps.value("shapes/k" + f[2]).toStringList();
        // Rejects the entry if any number failed to parse or its shape has no two-value size row.
        if (std::find(ok, ok + 5, false) != ok + 5 || size.size() != 2) {
            layout.error = QStringLiteral("entry %1 does not read: %2").arg(i).arg(f.join('|'));
            return layout;
        }
        key.rect = QRect(x, y, size[0].toInt(), size[1].toInt());
        // The index is taken before the append, so it points at this key.
        layout.bySlot.insert(key.slot, layout.keys.size());
        layout.keys << key;
    }
    return layout;
}

// Pairs names and codes by position. When the lists differ in length, only the shorter count is
// paired and the mismatch is reported through error when one is given.
QMap<QString, int> keyNames(QString *error = nullptr)
{
    QSettings defs(shipped("setting/KeyCodeDef.bin"), QSettings::IniFormat);
    const QStringList names = defs.value("common/usbStr").toStringList();
    const QStringList codes = defs.value("common/usbCode").toStringList();
    QMap<QString, int> map;
    if (names.size() != codes.size() && error)
        *error = QStringLiteral("%1 names for %2 codes").arg(names.size()).arg(codes.size());
    for (int i = 0; i < qMin(names.size(), codes.size()); ++i)
        map.insert(names[i], codes[i].toInt());
    return map;
}

// Parses each list item as an int. ok ends false if any item fails, but a 0 is still appended for
// it, so sizes stay comparable. A single plain value becomes a one-item list.
QList<int> ints(const QVariant &value, bool *ok)
{
    QList<int> out;
    *ok = true;
    for (const QString &s : value.toStringList()) {
        bool good = false;
        out << s.toInt(&good);
        *ok = *ok && good;
    }
    return out;
}

// Every picture of a skin set with the size the scene is laid out for; a pair
// stands for its idle (_0) and lit (_1) picture. Key caps follow the layout.
QList<QPair<QString, QSize>> skinFiles()
{
    // Pictures drawn once per skin, each with the exact pixel size the scene expects.
    const QList<QPair<QString, QSize>> single = {
        {"background", {1000, 600}}, {"background_main", {1000, 600}},
        {"frame/frameBackground", {1000, 600}}, {"frame/decoration1", {130, 56}},
        {"frame/decoration2", {130, 56}}, {"frame/web_0", {260, 52}},
        {"list_up/listUpContainer", {1000, 40}}, {"list_dn/listDnContainer", {1000, 56}},
        {"list_pf/listPfContainer", {78, 380}},
        {"list_center/globalsettingBackground", {340, 420}},
        {"list_center/fnColorBackground", {759, 442}}, {"list_center/fnKeydefineBackground", {759, 442}},
        {"list_center/fnMacroBackground", {759, 442}}, {"list_center/fnCommonBackground", {759, 442}},
        {"common/slider_BASE", {141, 21}}, {"common/slider_LgSp", {141, 21}},
        {"common/slider_11_BASE", {309, 21}}, {"common/draw_line", {151, 2}},
        {"common/draw_inputValue", {40, 20}}, {"common/draw_paletteIndex", {11, 11}},
        {"common/draw_palette", {220, 120}}, {"common/filelist_BASE", {151, 200}},
        {"common/fram_2btn", {90, 40}}, {"common/btnGroup_4_BASE", {200, 26}},
        {"common/btnGroup_8_BASE", {200, 52}}, {"common/btnFileListFrame", {151, 23}},
        {"common/btnFrame", {151, 23}}};
    // Stems that have an idle and a lit picture of the same size.
    const QList<QPair<QString, QSize>> pairs = {
        {"list_up/applicationSetting", {30, 24}}, {"list_up/applicationMinimize", {30, 24}},
        {"list_up/applicationClose", {30, 24}}, {"list_pf/profileFW", {49, 26}},
        {"list_fn/listFnBtn", {150, 37}}, {"list_fn/fnKeydefine", {22, 22}},
        {"list_fn/fnMacro", {22, 22}}, {"list_fn/fnColor", {22, 22}},
        {"common/slider_FILLER", {18, 15}}, {"common/slider_11_FILLER", {26, 15}},
        {"common/btnGroup_FILLER", {48, 24}}, {"common/btnGroup2_FILLER", {48, 24}},
        {"common/checkbox", {14, 14}}, {"common/reset", {22, 22}}, {"common/apply", {22, 22}},
        {"common/add", {22, 22}}, {"common/delete", {22, 22}}, {"common/record", {22, 22}},
        {"common/stop", {22, 22}}, {"common/solid-delete", {22, 22}},
        {"common/solid-cut", {22, 22}}, {"common/solid-paste", {22, 22}},
        {"common/solid-copy", {22, 22}}};
    QList<QPair<QString, QSize>> files;
    for (const auto &[name, size] : single)
        files.append({name + ".png", size});
    for (const auto &[stem, size] : pairs)
        files << qMakePair(stem + "_0.png", size) << qMakePair(stem + "_1.png", size);
    // One entry per shape. Keys that share a shape collapse into one entry, keeping the last key's
    // size.
    QMap<int, QSize> shapes;
    for (const Key &key : readLayout().keys)
        shapes.insert(key.shape, key.rect.size());
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it)
        for (const char *suffix : {"-0.png", "-1.png"})
            files.append({QStringLiteral("model_kb/k%1%2").arg(it.key()).arg(suffix), it.value()});
    return files;
}

QStringList picturesIn(const QString &folder)
{
    QStringList files;
    // Recurses into subfolders so frame/, common/, model_kb/ and the rest are all listed.
    QDirIterator it(folder, {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorted so the list can be compared directly with the sorted expected set.
    files.sort();
    return files;
}

} // namespace

class tst_Data : public QObject
{
    Q_OBJECT

    // What skingen draws now, one folder per skin, made on first use.
    QMap<int, QSharedPointer<QTemporaryDir>> m_generated;
    // Runs skingen into a fresh temporary folder the first time a skin is asked for. Returns that
    // folder's path, or an empty string after writing the reason to *error.
    QString generatedSkin(int skin, QString *error);

private slots:
    // ---- setting/
    void filesParse_data();
    void filesParse();
    void hardwareLayout();
    void keyCapPictures();
    void vortexSpirals_data();
    void vortexSpirals();
    void keyNames();
    void profiles_data();
    void profiles();
    void applicationDefaults();
    void macros();
    // ---- i18n/
    void languageSet();
    void languagePacks_data();
    void languagePacks();
    void packsTranslateEveryText_data();
    void packsTranslateEveryText();
    // ---- media/ and pictures
    void sounds_data();
    void sounds();
    void icons();
    void skinPictures_data();
    void skinPictures();
    void frameClearBetweenItsPieces();
    // ---- the build tree
    void firstRunInBuildTree_data();
    void firstRunInBuildTree();
};

// One row per file in setting/, macro/ and i18n/, named like "setting/HWDef.bin". The .bin files
// are INI text too.
void tst_Data::filesParse_data()
{
    QTest::addColumn<QString>("path");
    for (const QString dir : {"setting", "macro", "i18n"}) {
        const QStringList files = QDir(shipped(dir)).entryList(QDir::Files);
        for (const QString &file : files)
            QTest::newRow(qPrintable(dir + "/" + file)) << shipped(dir + "/" + file);
    }
}

void tst_Data::filesParse()
{
    QFETCH(QString, path);
    QSettings settings(path, QSettings::IniFormat);
    // A format error shows in status(). An empty key list also fails, which catches a file that
    // parses to nothing.
    QCOMPARE(settings.status(), QSettings::NoError);
    QVERIFY(!settings.allKeys().isEmpty());
}

void tst_Data::hardwareLayout()
{
    QSettings hw(shipped("setting/HWDef.bin"), QSettings::IniFormat);
    QCOMPARE(hw.value("common/kbLayoutType").toString(), QString("0"));
    QCOMPARE(hw.value("common/maxProfile").toString(), QString("5"));
    // Comparing as text is stricter than toInt, which would also accept " 0" and read missing
    // values as 0.
    QCOMPARE(hw.value("0/total_HW").toInt(), 105);   // 104 keys and Fn
    QCOMPARE(hw.value("0/total_FW").toInt(), kSlots);

    const Layout layout = readLayout();
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    QCOMPARE(layout.keys.size(), 105);
    QCOMPARE(layout.bySlot.size(), layout.keys.size());   // no slot twice
    // From (23, 97) of a page the picture must end left of the profile menu
    // (78 wide, 8 from the window's edge; pages start at x 171).
    const QRect picture(0, 0, 1000 - 8 - 78 - 171 - 23, 250);
    for (int i = 0; i < layout.keys.size(); ++i) {
        const Key &a = layout.keys[i];
        QVERIFY2(a.slot >= 0 && a.slot < kSlots, qPrintable(a.name));
        QVERIFY2(a.shape > 0, qPrintable(a.name));
        QVERIFY2(picture.contains(a.rect), qPrintable(a.name));
        QVERIFY2(!a.name.trimmed().isEmpty(), qPrintable(QString::number(a.slot)));
        // Each pair is tested once, j > i. With 105 keys that is 105 × 104 / 2 = 5460 intersection
        // checks.
        for (int j = i + 1; j < layout.keys.size(); ++j)
            QVERIFY2(!a.rect.intersects(layout.keys[j].rect),
                     qPrintable(a.name + " overlaps " + layout.keys[j].name));
    }

    QVERIFY(layout.bySlot.contains(kFnSlot));
    const Key &fn = layout.keys[layout.bySlot[kFnSlot]];
    QCOMPARE(fn.name, QString("Fn"));
    // Fn sends nothing of its own.
    QCOMPARE(fn.word, 0u);

    // Every other key sends a standard key by default, one the key-name
    // table names (the pickers and the macro page show it by that name).
    const QMap<QString, int> names = ::keyNames();
    QSet<int> named;
    // Keeps only the codes, so a key is checked by its word, whatever name the table gives it.
    for (int code : names)
        named << code;
    QSet<uint> words;
    for (const Key &key : layout.keys) {
        if (key.slot == kFnSlot)
            continue;
        // A default word must be one nonzero byte that the key-name table lists.
        QVERIFY2(key.word > 0 && key.word <= 0xFF, qPrintable(key.name));
        QVERIFY2(named.contains(int(key.word)), qPrintable(key.name));
        words << key.word;
    }
    // The set drops repeated words, so exactly 104 distinct words means no two keys share a
    // default code.
    QCOMPARE(words.size(), layout.keys.size() - 1);   // a code finds its key
}

void tst_Data::keyCapPictures()
{
    // The scene sizes each key by its picture; pictures that disagree with
    // the shapes the layout was planned with would make keys overlap.
    QSettings caps(kSource + QStringLiteral("/tests/data/keycaps.ini"), QSettings::IniFormat);
    // Counts the pictures that exist. Shapes with no picture file in a skin are skipped rather
    // than failed.
    int checked = 0;
    const QStringList skins = QDir(shipped("img")).entryList({"skin*"}, QDir::Dirs);
    for (const QString &skin : skins) {
        const QDir dir(shipped("img/" + skin + "/model_kb"));
        for (const QString &shapeKey : caps.allKeys()) {
            if (!shapeKey.startsWith("shapes/k"))
                continue;
            // "shapes/k12".mid(8) gives "12", since the prefix "shapes/k" is 8 characters.
            const QString shape = shapeKey.mid(8);
            const QStringList size = caps.value(shapeKey).toStringList();
            for (const char *suffix : {"-0.png", "-1.png"}) {
                const QString file = dir.filePath("k" + shape + suffix);
                if (!QFile::exists(file))
                    continue;
                // QImageReader::size reads the size from the file header without decoding the
                // picture.
                const QSize actual = QImageReader(file).size();
                QCOMPARE(actual, QSize(size[0].toInt(), size[1].toInt()));
                ++checked;
            }
        }
    }
    // Nothing found anywhere is reported as a skip, not as a pass.
    if (checked == 0)
        QSKIP("no key-cap pictures in the skins yet");
}

void tst_Data::vortexSpirals_data()
{
    // Each row lists firmware slots in the order a spiral effect lights them.
    QTest::addColumn<QList<int>>("spiral");
    QTest::newRow("spiral one") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41};
    QTest::newRow("spiral two") << QList<int>{115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40,
                                              25, 26, 42, 58};
}

// Inward, for a spiral over rows of keys: it winds one way round the centre
// block (clockwise on screen, every step turning by less than half a turn),
// never steps out to a farther ring (ring = whole key pitches between a key
// and the block's bounding box), and ends in the block after entering it.
void tst_Data::vortexSpirals()
{
    QFETCH(QList<int>, spiral);
    const Layout layout = readLayout();
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    QVERIFY(layout.pitch > 0);

    // The four slots forming the centre block that both spirals wind toward.
    const QList<int> block{41, 42, 57, 58};
    QRect box;
    QPointF centre;
    for (int slot : block) {
        QVERIFY2(layout.bySlot.contains(slot), qPrintable(QString::number(slot)));
        const Key &key = layout.keys[layout.bySlot[slot]];
        box = box.united(key.rect);
        // Centre of the block, averaged from the four key centres.
        centre += QPointF(key.centre()) / 4.0;
    }
    // Rounded to whole pixels, so it compares on the same grid as the integer key centres.
    centre = QPointF(qRound(centre.x()), qRound(centre.y()));

    // The block sits near the middle of the keyboard.
    QRect keyboard;
    for (const Key &key : layout.keys)
        keyboard = keyboard.united(key.rect);
    // The block centre must sit within 10% of the keyboard's width of its middle, and within 20%
    // of its height vertically.
    QVERIFY(qAbs(centre.x() - keyboard.center().x()) < keyboard.width() * 0.1);
    QVERIFY(qAbs(centre.y() - keyboard.center().y()) < keyboard.height() * 0.2);

    auto ring = [&](const QRect &r) {
        // Pixel gap between a key and the block's box on each axis, 0 where they overlap. right()
        // is left + width - 1, hence the -1. With box.left 300 and key right 199, the gap is 100;
        // at pitch 50 that is ring 2.
        const int gapX = qMax(0, qMax(box.left() - r.right() - 1, r.left() - box.right() - 1));
        const int gapY = qMax(0, qMax(box.top() - r.bottom() - 1, r.top() - box.bottom() - 1));
        return qRound(double(qMax(gapX, gapY)) / layout.pitch);
    };

    // Starts at INT_MAX so the first key can never count as stepping outward.
    int previousRing = INT_MAX;
    double previousAngle = 0;
    double turned = 0;
    bool inBlock = false;
    for (int i = 0; i < spiral.size(); ++i) {
        const int slot = spiral[i];
        QVERIFY2(layout.bySlot.contains(slot), qPrintable(QString::number(slot)));
        const Key &key = layout.keys[layout.bySlot[slot]];
        const QString where = QStringLiteral("step %1 (slot %2, %3)").arg(i).arg(slot).arg(key.name);

        // Once any block key is reached, every later step must also be in the block.
        if (block.contains(slot))
            inBlock = true;
        else
            QVERIFY2(!inBlock, qPrintable(where + " leaves the block"));

        const int r = ring(key.rect);
        QVERIFY2(r <= previousRing, qPrintable(where + " steps outward"));
        previousRing = r;

        const QPointF d = QPointF(key.centre()) - centre;
        // Screen y grows downward, so a rising atan2 angle means a clockwise turn on screen.
        const double angle = qRadiansToDegrees(std::atan2(d.y(), d.x()));
        if (i > 0) {
            // Wraps the step into (-180, 180]. From 170 to -170 the raw step is -340, which
            // becomes +20, a small clockwise turn.
            double step = angle - previousAngle;
            while (step <= -180)
                step += 360;
            while (step > 180)
                step -= 360;
            // Each step must turn clockwise and by less than half a turn.
            QVERIFY2(step > 0 && step < 180, qPrintable(where + " turns back"));
            turned += step;
        }
        previousAngle = angle;
    }
    QVERIFY2(block.contains(spiral.last()), "the spiral does not end in the centre block");
    // The first key must lie at least three pitches outside the block.
    QVERIFY(ring(layout.keys[layout.bySlot[spiral.first()]].rect) >= 3);   // starts outside
    // The clockwise steps must add up to at least three quarters of a turn.
    QVERIFY2(turned >= 270, qPrintable(QString::number(turned)));
}

void tst_Data::keyNames()
{
    QSettings defs(shipped("setting/KeyCodeDef.bin"), QSettings::IniFormat);
    const QStringList names = defs.value("common/usbStr").toStringList();
    const QStringList codes = defs.value("common/usbCode").toStringList();
    // A comma or semicolon written unquoted would split or cut the list.
    QCOMPARE(names.size(), codes.size());

    QSet<QString> seenNames;
    QMap<int, QString> byCode;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        // Names must be non-empty, free of outer spaces and at most 12 characters long.
        QVERIFY2(!name.isEmpty() && name == name.trimmed() && name.size() <= 12, qPrintable(name));
        QVERIFY2(!seenNames.contains(name), qPrintable("name twice: " + name));
        seenNames << name;
        bool ok = false;
        const int code = codes[i].toInt(&ok);
        // Each code must be a parsed value from 1 to 255.
        QVERIFY2(ok && code > 0 && code <= 0xFF, qPrintable(codes[i]));
        QVERIFY2(!byCode.contains(code), qPrintable("code twice: " + codes[i]));
        byCode.insert(code, name);
    }

    // What the pickers and macros can meet: letters, digits, punctuation,
    // F1..F12, navigation, keypad, application (0x04..0x67), F13..F24,
    // keypad comma, the international keys, the modifiers.
    QList<int> needed;
    // 0x04 to 0x73 inclusive, covering the ranges named above, up to F24.
    for (int c = 0x04; c <= 0x73; ++c)
        needed << c;
    needed << 0x85 << 0x87 << 0x88 << 0x89 << 0x8A << 0x8B << 0x90 << 0x91;
    for (int c = 0xE0; c <= 0xE7; ++c)
        needed << c;
    for (int code : needed)
        QVERIFY2(byCode.contains(code), qPrintable(QString::number(code, 16)));

    // Anchors for positions where a shift in either list would first show, including the mouse
    // buttons at 0xF0 to 0xF4.
    const QList<QPair<QString, int>> fixed{{"A", 0x04}, {"1", 0x1E}, {"0", 0x27}, {"ENTER", 0x28},
                                           {",", 0x36}, {";", 0x33}, {"=", 0x2E}, {"L-CTRL", 0xE0},
                                           {"R-WIN", 0xE7}, {"F24", 0x73}, {"MS-L", 0xF0},
                                           {"MS-R", 0xF1}, {"MS-M", 0xF2}, {"MS-B4", 0xF3},
                                           {"MS-B5", 0xF4}};
    for (const auto &[name, code] : fixed)
        QCOMPARE(byCode.value(code), name);
}

void tst_Data::profiles_data()
{
    QTest::addColumn<QString>("file");
    // The default profile and the five first-run profiles.
    for (const char *file : {"pD.bin", "p1.bin", "p2.bin", "p3.bin", "p4.bin", "p5.bin"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void tst_Data::profiles()
{
    QFETCH(QString, file);
    const Layout layout = readLayout();
    QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
    QSettings profile(shipped("setting/" + file), QSettings::IniFormat);
    bool ok = false;

    // Seven LED values, each held to the range the profile accepts.
    const QList<int> led = ints(profile.value("color/ledType"), &ok);
    QVERIFY(ok);
    QCOMPARE(led.size(), 7);
    QVERIFY((led[0] >= 0 && led[0] <= 0x0B) || (led[0] >= 0x33 && led[0] <= 0x37));
    QVERIFY(led[1] >= 0 && led[1] <= 63);
    QVERIFY(led[2] >= 1 && led[2] <= 8);
    QVERIFY(led[3] == 0 || led[3] == 1);
    QVERIFY(led[4] >= 0 && led[4] <= 7);
    QVERIFY(led[5] >= 0 && led[5] <= 255 && led[6] >= 0 && led[6] <= 255);

    const QList<int> palette = ints(profile.value("color/color"), &ok);
    QVERIFY(ok);
    QCOMPARE(palette.size(), 21);
    for (int v : palette)
        QVERIFY(v >= 0 && v <= 255);

    // The key page reads every slot: a key gets its default word back,
    // a slot without a key reads 0.
    for (int slot = 0; slot < kSlots; ++slot) {
        // Two bytes per slot, low byte first. {4, 0} gives 4. A slot with no key must read 0.
        const QList<int> pair = ints(profile.value("keydefine0/" + QString::number(slot)), &ok);
        QVERIFY2(ok && pair.size() == 2, qPrintable(QString::number(slot)));
        const uint word = layout.bySlot.contains(slot) ? layout.keys[layout.bySlot[slot]].word : 0;
        QCOMPARE(uint(pair[0] | pair[1] << 8), word);
        // Every slot starts with no combination key.
        QCOMPARE(ints(profile.value("combokey/" + QString::number(slot)), &ok), (QList<int>{0, 0}));
    }

    // The only first values a key's cell may hold.
    const QSet<int> modes{0x10, 0x17, 0x20, 0x27, 0x30};
    for (int n = 0; n < 5; ++n) {
        // Five user pictures, each 4 × 128 = 512 values, laid out as four values per slot.
        const QList<int> picture = ints(profile.value("userPicture/" + QString::number(n)), &ok);
        QVERIFY(ok);
        QCOMPARE(picture.size(), 4 * kSlots);
        int painted = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            const QList<int> cell = picture.mid(4 * slot, 4);
            for (int v : cell)
                QVERIFY(v >= 0 && v <= 255);
            if (!layout.bySlot.contains(slot)) {
                // Slots that have no key stay all zero.
                QCOMPARE(cell, (QList<int>{0, 0, 0, 0}));
            } else {
                QVERIFY2(modes.contains(cell[0]), qPrintable(QString::number(cell[0], 16)));
                // The bool adds 1 when any of cell[1] to cell[3] is nonzero. Every key must be
                // painted in every picture.
                painted += cell[1] + cell[2] + cell[3] > 0;
            }
        }
        QCOMPARE(painted, layout.keys.size());
    }

    // First-run profiles start as the default profile.
    if (file != "pD.bin") {
        // First-run profiles must match pD.bin byte for byte, not just in their values.
        QFile a(shipped("setting/" + file)), b(shipped("setting/pD.bin"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
    }
}

void tst_Data::applicationDefaults()
{
    QSettings ap(shipped("setting/apConfigD.bin"), QSettings::IniFormat);
    QCOMPARE(ap.value("common/name").toString(), QString("Korvan Gaming Keyboard"));
    QCOMPARE(ap.value("common/product_name").toStringList(), QStringList{"Korvan Gaming Keyboard"});
    // total announces 32 entries, common/0 to common/31, and each one must be present.
    QCOMPARE(ap.value("common/total").toInt(), 32);
    QStringList list;
    for (int i = 0; i < 32; ++i) {
        QVERIFY2(ap.contains("common/" + QString::number(i)), qPrintable(QString::number(i)));
        list << ap.value("common/" + QString::number(i)).toString();
    }

    QCOMPARE(list[0], QString("1"));
    QCOMPARE(list[1], QString("1"));
    QVERIFY(QDir(shipped("img/skin1")).exists());
    QCOMPARE(list[2], QString("0"));
    QCOMPARE(list[3], QString("0"));

    // A QMap sorted by display name, so list[4] must be the position of ENGLISH in that order. If
    // the packs were only the nine languageSet requires, ENGLISH would sort third, at index 2.
    QMap<QString, QString> languages;   // ordered as the language list is
    for (const QString &code : languageCodes())
        languages.insert(displayName(code), code);
    QCOMPARE(list[4].toInt(), int(languages.keys().indexOf("ENGLISH")));

    QCOMPARE(list[5], QString("false"));
    QCOMPARE(list[6], QString());
    QCOMPARE(list[7], QString("0"));
    const QList<int> swatches{0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                              200, 170, 255, 255, 180, 180, 160, 190, 160};
    for (int i = 0; i < swatches.size(); ++i)
        QCOMPARE(list[8 + i].toInt(), swatches[i]);
    QCOMPARE(list[29], QString("0"));
    QCOMPARE(list[30], QString("7"));
    // The last entry must parse as a strict URL and start with http.
    QVERIFY(QUrl(list[31], QUrl::StrictMode).isValid() && list[31].startsWith("http"));

    QFile a(shipped("setting/apConfig.bin")), b(shipped("setting/apConfigD.bin"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
}

void tst_Data::macros()
{
    const QMap<QString, int> names = ::keyNames();
    // Sorted by name, so files[slot] pairs with the slot's index.
    const QStringList files = QDir(shipped("macro")).entryList({"*.bin"}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 17);   // one per slot that is sent on saving
    for (int slot = 0; slot < files.size(); ++slot) {
        const QString file = files[slot];
        // Slot 0 must be "Macro. 001.bin": width 3, padded with '0'.
        QCOMPARE(file, QString("Macro. %1.bin").arg(slot + 1, 3, 10, QChar('0')));
        QSettings macro(shipped("macro/" + file), QSettings::IniFormat);
        QCOMPARE(macro.value("config/index").toString(), QString::number(slot));
        QCOMPARE(macro.value("config/repeat").toString(), QString("1"));
        QCOMPARE(macro.value("config/did").toString(), QString("-1"));
        const int total = macro.value("config/total").toInt();
        // The entry just past total must be absent, so the count is exact.
        QCOMPARE(macro.value("macro/" + QString::number(total)), QVariant());
        for (int i = 0; i < total; ++i) {
            const QVariant value = macro.value("macro/" + QString::number(i));
            // A QString type rules out a value that an unquoted comma turned into a list.
            QCOMPARE(value.typeId(), int(QMetaType::QString));
            const QString line = value.toString();
            QVERIFY2(line.size() > 10, qPrintable(line));
            // The command is right-aligned in the last 10 characters. "A    [Down]" splits into
            // what "A" and command "    [Down]"; "50   [Delay]" gives 50.
            const QString command = line.right(10);
            const QString what = line.left(line.size() - 10);
            if (command == "   [Delay]") {
                QVERIFY2(what.toInt() > 0, qPrintable(line));
            } else {
                QVERIFY2(command == "    [Down]" || command == "      [Up]", qPrintable(line));
                // value() returns 0 for a name the table lacks, so every key event must name a
                // listed key.
                QVERIFY2(names.value(what) != 0, qPrintable(line));
            }
        }
    }
}

void tst_Data::languageSet()
{
    const QStringList codes = languageCodes();
    // Every one of these codes must have a pack. Others may exist too.
    for (const char *code : {"031000", "025044", "025208", "042000", "111000", "037000",
                                "059000", "066000", "096000"})
        QVERIFY2(codes.contains(code), code);
    QSet<QString> shown;
    for (const QString &code : codes) {
        const QString name = displayName(code);
        QVERIFY2(!name.isEmpty(), qPrintable("unknown language code " + code));
        // Two codes with the same display name would be indistinguishable in the list.
        QVERIFY2(!shown.contains(name), qPrintable("two packs show as " + name));
        shown << name;
    }
    // The list names each language in itself, as a speaker of it looks for it.
    const QMap<QString, QString> ownNames = {
        {"031000", "English"}, {"042000", "Deutsch"}, {"037000", "Français"},
        {"111000", "Español"}, {"096000", "Русский"}, {"059000", "日本語"},
        {"066000", "한국어"}, {"025044", "简体中文"}, {"025208", "繁體中文"}};
    for (const QString &code : codes) {
        QSettings pack(shipped("i18n/lang_" + code + ".ini"), QSettings::IniFormat);
        const QVariant name = pack.value("language/name");
        // An unquoted comma would make the name a list. That fails the type check.
        QVERIFY2(name.typeId() == QMetaType::QString && !name.toString().trimmed().isEmpty(), qPrintable(code));
        if (ownNames.contains(code))
            QCOMPARE(name.toString(), ownNames[code]);
    }
}

void tst_Data::languagePacks_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : languageCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void tst_Data::languagePacks()
{
    QFETCH(QString, code);
    QSettings pack(shipped("i18n/lang_" + code + ".ini"), QSettings::IniFormat);
    // font/total must equal the number of scene strings.
    QCOMPARE(pack.value("font/total").toInt(), kStrings);

    // An unquoted comma would turn a text into a list, which reads as "".
    QStringList strings{QString()};
    for (int k = 1; k <= kStrings; ++k) {
        const QVariant v = pack.value("strings/" + QString::number(k));
        QVERIFY2(v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty(),
                 qPrintable(QString::number(k)));
        strings << v.toString();
    }
    QVERIFY(!pack.contains("strings/" + QString::number(kStrings + 1)));
    QStringList messages;
    for (int m = 0; m < 4; ++m) {
        const QVariant v = pack.value("msg/" + QString::number(m));
        QVERIFY2(v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty(),
                 qPrintable(QString::number(m)));
        messages << v.toString();
    }
    // The file name is appended to msg/3.
    const QString lead = messages[3].trimmed();
    // Accepts an ASCII colon or the full-width colon U+FF1A used by CJK packs.
    QVERIFY2(lead.endsWith(':') || lead.endsWith(QChar(0xFF1A)), qPrintable(messages[3]));

    if (code == "031000") {
        // The English pack must equal the built-in table exactly.
        for (int k = 1; k <= kStrings; ++k)
            QCOMPARE(strings[k], QString::fromUtf8(kEnglish[k - 1]));
    }
    // Positions stay in step with the scene's table: entries that share an
    // English text share the translation, and numbered entries keep their digit.
    for (int a = 1; a <= kStrings; ++a)
        for (int b = a + 1; b <= kStrings; ++b)
            if (qstrcmp(kEnglish[a - 1], kEnglish[b - 1]) == 0)
                QVERIFY2(strings[a] == strings[b], qPrintable(QStringLiteral("%1/%2").arg(a).arg(b)));
    for (int n = 1; n <= 5; ++n) {
        // strings[8] to strings[12] are USER DEFINE 1 to 5, and strings[39] to strings[43] are
        // SKIN 1 to 5.
        QVERIFY(strings[7 + n].contains(QString::number(n)));    // USER DEFINE n
        QVERIFY(strings[38 + n].contains(QString::number(n)));   // SKIN n
    }
    // Entries 54 and 55 are the B4 and B5 mouse buttons.
    QVERIFY(strings[54].contains('4') && strings[55].contains('5'));
    // A frame keeps its one place for the name or field it is drawn around.
    for (int k = 1; k <= kStrings; ++k) {
        // The number of "%1" places in a translation must match the English entry.
        const int places = QString::fromUtf8(kEnglish[k - 1]).count(QStringLiteral("%1"));
        QVERIFY2(strings[k].count(QStringLiteral("%1")) == places, qPrintable(QString::number(k)));
    }

    // The native side's status lines: every name English has, with the same
    // placeholders, so no value goes missing or lands in the wrong place.
    QSettings english(shipped("i18n/lang_031000.ini"), QSettings::IniFormat);
    english.beginGroup("status");
    pack.beginGroup("status");
    // The pack must have exactly the status names the English pack has.
    QCOMPARE(pack.childKeys(), english.childKeys());
    QVERIFY(english.childKeys().contains("keyboardNotAccessible"));
    const QRegularExpression placeholder(QStringLiteral("%[0-9]"));
    // Sorted, so a translation may reorder placeholders: "%2 … %1" and "%1 … %2" both give [%1,
    // %2], while a dropped or doubled one differs.
    const auto placeholders = [&placeholder](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    QStringList statusLines;
    for (const QString &name : english.childKeys()) {
        const QVariant v = pack.value(name);
        QVERIFY2(v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty(), qPrintable(name));
        QCOMPARE(placeholders(v.toString()), placeholders(english.value(name).toString()));
        statusLines << v.toString();
    }
    pack.endGroup();

    // The family is installed and has a glyph for every character shown.
    const QString family = pack.value("font/family").toString();
    // The pack's font family must be installed on the test machine.
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    QFont font(family);
    font.setPixelSize(12);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    // Matching family names show Qt loaded this family and did not substitute another.
    QCOMPARE(raw.familyName(), family);
    // The frames' brackets 【 】 come from the CJK family Qt falls back on.
    QFont cjk(QStringLiteral("Noto Sans CJK SC"));
    cjk.setPixelSize(12);
    const QRawFont fallback = QRawFont::fromFont(cjk);
    // The fallback must itself be installed, not substituted.
    QVERIFY(fallback.isValid() && fallback.familyName() == cjk.family());
    for (const QString &text : strings + messages + statusLines) {
        for (const uint ch : text.toUcs4()) {
            if (QChar::isSpace(ch))
                continue;
            // U+3000 to U+303F is the CJK Symbols and Punctuation block, which holds 【 and 】.
            // Those may come from the fallback family.
            const bool frame = ch >= 0x3000 && ch <= 0x303F && fallback.supportsCharacter(ch);
            QVERIFY2(raw.supportsCharacter(ch) || frame,
                     qPrintable(QStringLiteral("U+%1 in %2").arg(ch, 4, 16, QChar('0')).arg(text)));
        }
    }
}

void tst_Data::packsTranslateEveryText_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : languageCodes())
        if (code != "031000")
            QTest::newRow(qPrintable(code)) << code;
}

void tst_Data::packsTranslateEveryText()
{
    QFETCH(QString, code);
    const QMap<QString, QString> english = packTexts("031000");
    const QMap<QString, QString> texts = packTexts(code);
    QStringList untranslated;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // Skips texts that differ from English or have nothing to translate. A key missing from
        // English reads as "" and so differs.
        if (it.value() != english.value(it.key()) || !hasWords(it.value()))
            continue;
        const bool allowed = std::any_of(std::begin(kSameAsEnglish), std::end(kSameAsEnglish),
                                         [&](const SameAsEnglish &same) {
                                             // An entry applies when it is for every pack or for
                                             // this code, and lists this exact text.
                                             return (qstrcmp(same.code, "*") == 0 || code == same.code)
                                                    && same.texts.contains(it.value());
                                         });
        if (!allowed)
            untranslated << it.key() + '=' + it.value();
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable("English left in the pack: " + untranslated.join("; ")));
    // The list stays as short as the packs need: a word since translated leaves it.
    for (const SameAsEnglish &same : kSameAsEnglish) {
        // Only entries for this exact code are checked, so "*" entries never trip this check.
        if (code != same.code)
            continue;
        for (const QString &text : same.texts)
            QVERIFY2(texts.values().contains(text) && english.values().contains(text),
                     qPrintable(text + " is translated now: drop it from the list"));
    }
}

void tst_Data::sounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    // Each row gives a file and the shortest and longest length it may play, in seconds.
    QTest::newRow("background") << "00.mp3" << 20.0 << 40.0;
    QTest::newRow("opening") << "01.wav" << 0.3 << 3.0;
    QTest::newRow("navigation") << "02.wav" << 0.03 << 0.5;
    QTest::newRow("spare") << "03.wav" << 0.05 << 1.0;
    QTest::newRow("click") << "04.wav" << 0.005 << 0.2;
}

void tst_Data::sounds()
{
    QFETCH(QString, file);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    const QString path = shipped("media/" + file);

    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray head = in.read(64);
    if (file.endsWith(".wav")) {
        // Plain 16-bit PCM plays everywhere.
        QVERIFY(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ");
        // Reads fixed offsets of a canonical header with fmt right after WAVE. Offset 20 holds the
        // audio format, 1 meaning PCM; offset 34 holds the bits per sample.
        QCOMPARE(qFromLittleEndian<quint16>(head.constData() + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(head.constData() + 34), quint16(16));
    } else {
        const bool id3 = head.startsWith("ID3");
        // Without an ID3 tag, the file must open on an MPEG frame sync: eleven set bits.
        const bool frame = quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
        QVERIFY2(id3 || frame, "not an MP3 stream");
    }

    // Decoded as the program decodes it for playing (mpg123 for the MP3), so
    // the check needs no media framework and sees what a user hears.
    const std::optional<SoundPcm> pcm = decodeSoundFile(path);
    QVERIFY2(pcm, "does not decode");
    const int rate = pcm->sampleRate;
    QVERIFY(rate >= 22050);
    QVERIFY(pcm->channels >= 1);
    QList<float> samples;   // first channel, as fractions of full scale
    const auto *pcm16 = reinterpret_cast<const qint16 *>(pcm->samples.constData());
    // Byte count divided by 2 × channels. A stereo file has 4 bytes per frame.
    const qsizetype frames = pcm->samples.size() / qsizetype(sizeof(qint16) * pcm->channels);
    samples.reserve(frames);
    for (qsizetype i = 0; i < frames; ++i)
        samples << pcm16[i * pcm->channels] / 32768.0f;
    QVERIFY(!samples.isEmpty());

    const double seconds = double(samples.size()) / rate;
    QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
    float peak = 0;
    for (float s : samples)
        peak = qMax(peak, qAbs(s));
    QVERIFY2(peak > 0.1f, "too quiet");
    QVERIFY2(peak < 0.99f, "clips");

    if (file == "00.mp3") {
        // It restarts when it ends: both ends fade to silence, so the seam
        // does not click.
        const int edge = rate / 500;   // 2 ms
        float ends = 0;
        for (int i = 0; i < edge; ++i)
            ends = qMax(ends, qMax(qAbs(samples[i]), qAbs(samples[samples.size() - 1 - i])));
        QVERIFY2(ends < 0.03f, qPrintable(QString::number(ends)));
    }
}

void tst_Data::icons()
{
    QImageReader ico(shipped("img/skin1/logo.ico"));
    QVERIFY2(ico.canRead(), qPrintable(ico.errorString()));
    QSet<int> sizes;
    // Every size stored in the icon is decoded and must be square.
    for (int i = 0; i < ico.imageCount(); ++i) {
        QVERIFY(ico.jumpToImage(i));
        const QImage image = ico.read();
        QVERIFY2(!image.isNull(), qPrintable(ico.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes << image.width();
        if (image.width() == 32) {
            int opaque = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            // Of 32 × 32 = 1024 pixels, more than 200 must be mostly opaque, but not all of them.
            QVERIFY2(opaque > 200 && opaque < 1024, "glyph missing or fully opaque");
        }
    }
    for (int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(size), qPrintable(QString::number(size)));

    const QImage desktop(kSource + QStringLiteral("/dist/linux/korvan-config.png"));
    // The desktop icon must be 256 by 256; a missing file reads as a null image, whose size fails
    // the check.
    QCOMPARE(desktop.size(), QSize(256, 256));
}

QString tst_Data::generatedSkin(int skin, QString *error)
{
    if (!m_generated.contains(skin)) {
        // Shared pointer so the folder stays on disk while the map holds it. QTemporaryDir deletes
        // it when the test object goes.
        auto dir = QSharedPointer<QTemporaryDir>::create();
        QProcess gen;
        gen.start(QStringLiteral(KORVAN_SKINGEN),
                  {"--skin", QString::number(skin), "--out", dir->path()});
        // Waits up to 120 s. A timeout, crash or nonzero exit all count as failure.
        if (!gen.waitForFinished(120000) || gen.exitStatus() != QProcess::NormalExit
            || gen.exitCode() != 0) {
            *error = QString::fromLocal8Bit(gen.readAllStandardError()) + gen.errorString();
            return {};
        }
        // Only successful runs are cached, so a failure is retried on the next row.
        m_generated.insert(skin, dir);
    }
    return m_generated[skin]->path();
}

void tst_Data::skinPictures_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // Both skins get one row per expected picture.
    for (int skin : {1, 2}) {
        for (const auto &[file, size] : skinFiles())
            QTest::addRow("skin%d/%s", skin, qPrintable(file)) << skin << file << size;
        // An empty file name: the folder holds exactly the set, as drawn now.
        QTest::addRow("skin%d nothing else", skin) << skin << QString() << QSize();
    }
}

// The largest difference of any channel of any pixel of two same-sized pictures.
static int largestChannelDifference(const QImage &a, const QImage &b)
{
    // Both are converted to ARGB32 so each scan line reads as QRgb. The loop uses left's size, so
    // callers pass same-sized images.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({largest, std::abs(qAlpha(l[x]) - qAlpha(r[x])),
                                std::abs(qRed(l[x]) - qRed(r[x])),
                                std::abs(qGreen(l[x]) - qGreen(r[x])),
                                std::abs(qBlue(l[x]) - qBlue(r[x]))});
        }
    }
    return largest;
}

// The scene draws the frame as its bars and sides only; whatever the picture
// had between them would be lost.
void tst_Data::frameClearBetweenItsPieces()
{
    // QRect(2, 41, 996, 502) spans x 2 to 997 and y 41 to 542. right() and bottom() are inclusive,
    // matching the <= loops.
    const QRect between(2, 41, 996, 502);
    const QStringList skins = QDir(shipped("img")).entryList({"skin*"}, QDir::Dirs);
    QVERIFY(!skins.isEmpty());
    for (const QString &skin : skins) {
        const QImage frame =
            QImage(shipped("img/" + skin + "/frame/frameBackground.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!frame.isNull());
        for (int y = between.top(); y <= between.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = between.left(); x <= between.right(); ++x)
                QVERIFY2(qAlpha(line[x]) == 0, qPrintable(QStringLiteral("%1 draws at %2, %3").arg(skin).arg(x).arg(y)));
        }
    }
}

// The scene is laid out against these sizes; the committed pictures must be
// what the generator draws today, or a change to it was never regenerated
// (scripts/make-skins).
void tst_Data::skinPictures()
{
    QFETCH(int, skin);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString committed = shipped(QStringLiteral("img/skin%1").arg(skin));
    QString error;
    const QString generated = generatedSkin(skin, &error);
    QVERIFY2(!generated.isEmpty(), qPrintable("skingen failed: " + error));

    // The empty-name row: the committed folder and the generated one must each hold exactly the
    // expected set.
    if (file.isEmpty()) {
        QStringList expected;
        for (const auto &entry : skinFiles())
            expected << entry.first;
        expected.sort();
        QCOMPARE(picturesIn(committed), expected);
        QCOMPARE(picturesIn(generated), expected);
        return;
    }
    const QImage picture(committed + "/" + file);
    QVERIFY2(!picture.isNull(), "missing or unreadable");
    // The committed picture must be readable and exactly the listed size.
    QCOMPARE(picture.size(), size);
    const QImage fresh(generated + "/" + file);
    QCOMPARE(fresh.size(), size);
    // Qt's raster engine rounds gradients and antialiasing a step apart on
    // different CPUs (SSE, AVX2, AVX-512); a change to the drawing moves far more.
    const int difference = largestChannelDifference(picture, fresh);
    // Allows up to 2 levels per channel before asking for regeneration.
    QVERIFY2(difference <= 2,
             qPrintable(QStringLiteral("differs by up to %1 from what skingen draws now; "
                                       "run scripts/make-skins").arg(difference)));
}

void tst_Data::firstRunInBuildTree_data()
{
    QTest::addColumn<QString>("relative");
    QStringList files{"setting/apConfig.bin", "setting/apConfigD.bin", "setting/HWDef.bin",
                      "setting/KeyCodeDef.bin", "setting/pD.bin", "i18n/lang_031000.ini"};
    for (int n = 1; n <= 5; ++n)
        files << QStringLiteral("setting/p%1.bin").arg(n);
    for (int n = 1; n <= 17; ++n)
        files << QStringLiteral("macro/Macro. %1.bin").arg(n, 3, 10, QChar('0'));
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void tst_Data::firstRunInBuildTree()
{
    QFETCH(QString, relative);
    const QString path = kBuild + QStringLiteral("/modules/") + relative;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // Must be writable so the program can save over it in place.
    QVERIFY(QFileInfo(path).isWritable());
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QVERIFY(!settings.allKeys().isEmpty());
}

// Supplies main and the application object that the font and image checks need.
QTEST_MAIN(tst_Data)
#include "tst_data.moc"
