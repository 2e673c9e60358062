#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Language packs <root>/i18n/lang_<code>.ini, code = LLLCCC: the language and
// country numbers of Qt 4's QLocale, three digits each (000 = no country).
// Every call reads the files afresh.

// Qt 6 value of a Qt 4 language / country number; false when there is none.
bool languageFromQt4(uint number, QLocale::Language *language);
bool countryFromQt4(uint number, QLocale::Country *country);

// "CHINESE (Simp)" for 025044, "CHINESE (Trad)" for 025208, "GERMAN" for 042000,
// "ENGLISH (UNITED STATES)" for 031225. A part that is not a number counts as 0.
QString languageDisplayName(const QString &code);

// The language of a pack by its own name, as the language list shows it
// ("Deutsch", "简体中文"): the pack's language/name; for a pack without one,
// Qt's name of the language in itself with the country's, else the display
// name above.
QString languageOwnName(const QString &root, const QString &code);

// Display name -> code for every lang_*.ini of <root>/i18n, files in name order
// (a later file with the same display name wins).
QVariantMap listLanguages(const QString &root);

// The code of the pack in <root>/i18n for locale's language (its country
// where the language has several packs); empty when there is none. For texts
// shown before the scene has told which language the user chose.
QString packCodeFor(const QString &root, const QLocale &locale);

struct LanguagePack {
    QStringList strings;    // [font family, string 1 .. string N]
    QStringList messages;   // msg/0 .. msg/3
    // [status]: the native side's status lines by name, with %1, %2 where
    // the program fills in a value; a missing name stays English.
    QHash<QString, QString> status;
};

// More strings than this are never read from one pack.
constexpr int kMaxPackStrings = 4096;

// A missing or unreadable pack, or a code that is not a plain file-name part,
// gives [""] and four empty messages.
LanguagePack readLanguagePack(const QString &root, const QString &code);
