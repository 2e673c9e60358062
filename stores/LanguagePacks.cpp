/*
 * Maps numeric language-pack codes to names and reads the language packs stored in the i18n
 * folder. A code has two parts: three digits give the language and the following digits give the
 * country, and both numbers are looked up in the sorted tables below. The names come from a pack's
 * own file, from Qt's locale data, or from the upper-case Qt names of the language and country.
 * The same folder listing serves the language chooser and the pick of a pack for the system
 * locale. readLanguagePack returns the pack's font, strings, messages and status texts, and has a
 * fixed fallback shape when the file cannot be used.
 */
#include "LanguagePacks.h"

#include "RuntimeFiles.h"

#include "StoredValues.h"

#include <QDir>
#include <QSettings>

#include <algorithm>

namespace {

// Language codes number languages and countries as Qt 4's QLocale did. Qt 6
// renumbered both enumerations, so the old numbers are mapped by name. Qt 5 kept
// every Qt 4 number and only appended, so this covers Qt 4 and later codes alike;
// numbers Qt 6 has no locale for (17 Bihari, some scripts-only languages) are absent.
struct LanguageNumber {
    // The number as it appears in a pack's code.
    uint qt4;
    // The language the number maps to in the Qt enumeration used today.
    QLocale::Language language;
};
struct CountryNumber {
    // The country number as it appears after the first three characters of a code.
    uint qt4;
    QLocale::Country country;
};

// Must stay in ascending order of qt4, because languageFromQt4 searches it with std::lower_bound;
// a number that is left out, such as 17 or 250, fails the lookup rather than landing on a
// neighbour, and anything above 370 fails.
const LanguageNumber kLanguages[] = {
    {0, QLocale::AnyLanguage}, {1, QLocale::C}, {2, QLocale::Abkhazian}, {3, QLocale::Oromo},
    {4, QLocale::Afar}, {5, QLocale::Afrikaans}, {6, QLocale::Albanian}, {7, QLocale::Amharic},
    {8, QLocale::Arabic}, {9, QLocale::Armenian}, {10, QLocale::Assamese}, {11, QLocale::Aymara},
    {12, QLocale::Azerbaijani}, {13, QLocale::Bashkir}, {14, QLocale::Basque},
    {15, QLocale::Bangla}, {16, QLocale::Dzongkha}, {18, QLocale::Bislama}, {19, QLocale::Breton},
    {20, QLocale::Bulgarian}, {21, QLocale::Burmese}, {22, QLocale::Belarusian},
    {23, QLocale::Khmer}, {24, QLocale::Catalan}, {25, QLocale::Chinese}, {26, QLocale::Corsican},
    {27, QLocale::Croatian}, {28, QLocale::Czech}, {29, QLocale::Danish}, {30, QLocale::Dutch},
    {31, QLocale::English}, {32, QLocale::Esperanto}, {33, QLocale::Estonian},
    {34, QLocale::Faroese}, {35, QLocale::Fijian}, {36, QLocale::Finnish}, {37, QLocale::French},
    {38, QLocale::WesternFrisian}, {39, QLocale::Gaelic}, {40, QLocale::Galician},
    {41, QLocale::Georgian}, {42, QLocale::German}, {43, QLocale::Greek},
    {44, QLocale::Kalaallisut}, {45, QLocale::Guarani}, {46, QLocale::Gujarati},
    {47, QLocale::Hausa}, {48, QLocale::Hebrew}, {49, QLocale::Hindi}, {50, QLocale::Hungarian},
    {51, QLocale::Icelandic}, {52, QLocale::Indonesian}, {53, QLocale::Interlingua},
    {54, QLocale::Interlingue}, {55, QLocale::Inuktitut}, {56, QLocale::Inupiaq},
    {57, QLocale::Irish}, {58, QLocale::Italian}, {59, QLocale::Japanese}, {60, QLocale::Javanese},
    {61, QLocale::Kannada}, {62, QLocale::Kashmiri}, {63, QLocale::Kazakh},
    {64, QLocale::Kinyarwanda}, {65, QLocale::Kyrgyz}, {66, QLocale::Korean},
    {67, QLocale::Kurdish}, {68, QLocale::Rundi}, {69, QLocale::Lao}, {70, QLocale::Latin},
    {71, QLocale::Latvian}, {72, QLocale::Lingala}, {73, QLocale::Lithuanian},
    {74, QLocale::Macedonian}, {75, QLocale::Malagasy}, {76, QLocale::Malay},
    {77, QLocale::Malayalam}, {78, QLocale::Maltese}, {79, QLocale::Maori}, {80, QLocale::Marathi},
    {81, QLocale::Marshallese}, {82, QLocale::Mongolian}, {83, QLocale::NauruLanguage},
    {84, QLocale::Nepali}, {85, QLocale::NorwegianBokmal}, {86, QLocale::Occitan},
    {87, QLocale::Odia}, {88, QLocale::Pashto}, {89, QLocale::Persian}, {90, QLocale::Polish},
    {91, QLocale::Portuguese}, {92, QLocale::Punjabi}, {93, QLocale::Quechua},
    {94, QLocale::Romansh}, {95, QLocale::Romanian}, {96, QLocale::Russian}, {97, QLocale::Samoan},
    {98, QLocale::Sango}, {99, QLocale::Sanskrit}, {100, QLocale::Serbian},
    {101, QLocale::Ossetic}, {102, QLocale::SouthernSotho}, {103, QLocale::Tswana},
    {104, QLocale::Shona}, {105, QLocale::Sindhi}, {106, QLocale::Sinhala}, {107, QLocale::Swati},
    {108, QLocale::Slovak}, {109, QLocale::Slovenian}, {110, QLocale::Somali},
    {111, QLocale::Spanish}, {112, QLocale::Sundanese}, {113, QLocale::Swahili},
    {114, QLocale::Swedish}, {115, QLocale::Sardinian}, {116, QLocale::Tajik},
    {117, QLocale::Tamil}, {118, QLocale::Tatar}, {119, QLocale::Telugu}, {120, QLocale::Thai},
    {121, QLocale::Tibetan}, {122, QLocale::Tigrinya}, {123, QLocale::Tongan},
    {124, QLocale::Tsonga}, {125, QLocale::Turkish}, {126, QLocale::Turkmen},
    {127, QLocale::Tahitian}, {128, QLocale::Uyghur}, {129, QLocale::Ukrainian},
    {130, QLocale::Urdu}, {131, QLocale::Uzbek}, {132, QLocale::Vietnamese},
    {133, QLocale::Volapuk}, {134, QLocale::Welsh}, {135, QLocale::Wolof}, {136, QLocale::Xhosa},
    {137, QLocale::Yiddish}, {138, QLocale::Yoruba}, {139, QLocale::Zhuang}, {140, QLocale::Zulu},
    {141, QLocale::NorwegianNynorsk}, {142, QLocale::Bosnian}, {143, QLocale::Divehi},
    {144, QLocale::Manx}, {145, QLocale::Cornish}, {146, QLocale::Akan}, {147, QLocale::Konkani},
    {148, QLocale::Ga}, {149, QLocale::Igbo}, {150, QLocale::Kamba}, {151, QLocale::Syriac},
    {152, QLocale::Blin}, {153, QLocale::Geez}, {154, QLocale::Koro}, {155, QLocale::Sidamo},
    {156, QLocale::Atsam}, {157, QLocale::Tigre}, {158, QLocale::Jju}, {159, QLocale::Friulian},
    {160, QLocale::Venda}, {161, QLocale::Ewe}, {162, QLocale::Wolaytta}, {163, QLocale::Hawaiian},
    {164, QLocale::Tyap}, {165, QLocale::Nyanja}, {166, QLocale::Filipino},
    {167, QLocale::SwissGerman}, {168, QLocale::SichuanYi}, {169, QLocale::Kpelle},
    {170, QLocale::LowGerman}, {171, QLocale::SouthNdebele}, {172, QLocale::NorthernSotho},
    {173, QLocale::NorthernSami}, {174, QLocale::Taroko}, {175, QLocale::Gusii},
    {176, QLocale::Taita}, {177, QLocale::Fulah}, {178, QLocale::Kikuyu}, {179, QLocale::Samburu},
    {180, QLocale::Sena}, {181, QLocale::NorthNdebele}, {182, QLocale::Rombo},
    {183, QLocale::Tachelhit}, {184, QLocale::Kabyle}, {185, QLocale::Nyankole},
    {186, QLocale::Bena}, {187, QLocale::Vunjo}, {188, QLocale::Bambara}, {189, QLocale::Embu},
    {190, QLocale::Cherokee}, {191, QLocale::Morisyen}, {192, QLocale::Makonde},
    {193, QLocale::Langi}, {194, QLocale::Ganda}, {195, QLocale::Bemba},
    {196, QLocale::Kabuverdianu}, {197, QLocale::Meru}, {198, QLocale::Kalenjin},
    {199, QLocale::Nama}, {200, QLocale::Machame}, {201, QLocale::Colognian},
    {202, QLocale::Masai}, {203, QLocale::Soga}, {204, QLocale::Luyia}, {205, QLocale::Asu},
    {206, QLocale::Teso}, {207, QLocale::Saho}, {208, QLocale::KoyraChiini}, {209, QLocale::Rwa},
    {210, QLocale::Luo}, {211, QLocale::Chiga}, {212, QLocale::CentralAtlasTamazight},
    {213, QLocale::KoyraboroSenni}, {214, QLocale::Shambala}, {215, QLocale::Bodo},
    {216, QLocale::Avaric}, {217, QLocale::Chamorro}, {218, QLocale::Chechen},
    {219, QLocale::Church}, {220, QLocale::Chuvash}, {221, QLocale::Cree}, {222, QLocale::Haitian},
    {223, QLocale::Herero}, {224, QLocale::HiriMotu}, {225, QLocale::Kanuri}, {226, QLocale::Komi},
    {227, QLocale::Kongo}, {228, QLocale::Kuanyama}, {229, QLocale::Limburgish},
    {230, QLocale::LubaKatanga}, {231, QLocale::Luxembourgish}, {232, QLocale::Navajo},
    {233, QLocale::Ndonga}, {234, QLocale::Ojibwa}, {235, QLocale::Pali}, {236, QLocale::Walloon},
    {237, QLocale::Aghem}, {238, QLocale::Basaa}, {239, QLocale::Zarma}, {240, QLocale::Duala},
    {241, QLocale::JolaFonyi}, {242, QLocale::Ewondo}, {243, QLocale::Bafia},
    {244, QLocale::MakhuwaMeetto}, {245, QLocale::Mundang}, {246, QLocale::Kwasio},
    {247, QLocale::Nuer}, {248, QLocale::Sakha}, {249, QLocale::Sangu}, {251, QLocale::Tasawaq},
    {252, QLocale::Vai}, {253, QLocale::Walser}, {254, QLocale::Yangben}, {255, QLocale::Avestan},
    {256, QLocale::Asturian}, {257, QLocale::Ngomba}, {258, QLocale::Kako}, {259, QLocale::Meta},
    {260, QLocale::Ngiemboon}, {261, QLocale::Aragonese}, {262, QLocale::Akkadian},
    {263, QLocale::AncientEgyptian}, {264, QLocale::AncientGreek}, {265, QLocale::Aramaic},
    {266, QLocale::Balinese}, {267, QLocale::Bamun}, {268, QLocale::BatakToba},
    {269, QLocale::Buginese}, {272, QLocale::Chakma}, {274, QLocale::Coptic},
    {275, QLocale::Dogri}, {279, QLocale::Gothic}, {281, QLocale::Ingush},
    {289, QLocale::Mandingo}, {290, QLocale::Manipuri}, {293, QLocale::OldIrish},
    {294, QLocale::OldNorse}, {295, QLocale::OldPersian}, {297, QLocale::Pahlavi},
    {299, QLocale::Phoenician}, {304, QLocale::Santali}, {305, QLocale::Saurashtra},
    {309, QLocale::TaiDam}, {311, QLocale::Ugaritic}, {312, QLocale::Akoose},
    {313, QLocale::Lakota}, {314, QLocale::StandardMoroccanTamazight}, {315, QLocale::Mapuche},
    {316, QLocale::CentralKurdish}, {317, QLocale::LowerSorbian}, {318, QLocale::UpperSorbian},
    {319, QLocale::Kenyang}, {320, QLocale::Mohawk}, {321, QLocale::Nko}, {322, QLocale::Prussian},
    {323, QLocale::Kiche}, {324, QLocale::SouthernSami}, {325, QLocale::LuleSami},
    {326, QLocale::InariSami}, {327, QLocale::SkoltSami}, {328, QLocale::Warlpiri},
    {330, QLocale::Mende}, {335, QLocale::Lezghian}, {339, QLocale::Maithili},
    {341, QLocale::AmericanSignLanguage}, {343, QLocale::Bhojpuri},
    {345, QLocale::LiteraryChinese}, {346, QLocale::Mazanderani}, {348, QLocale::Newari},
    {349, QLocale::NorthernLuri}, {350, QLocale::Palauan}, {351, QLocale::Papiamento},
    {353, QLocale::TokelauLanguage}, {354, QLocale::TokPisin}, {355, QLocale::TuvaluLanguage},
    {357, QLocale::Cantonese}, {358, QLocale::Osage}, {360, QLocale::Ido}, {361, QLocale::Lojban},
    {362, QLocale::Sicilian}, {363, QLocale::SouthernKurdish}, {364, QLocale::WesternBalochi},
    {365, QLocale::Cebuano}, {366, QLocale::Erzya}, {367, QLocale::Chickasaw},
    {368, QLocale::Muscogee}, {369, QLocale::Silesian}, {370, QLocale::NigerianPidgin},
};

// Numbered from 0 to 261 without gaps and in ascending order for countryFromQt4's binary search,
// so only numbers above 261 fail to map.
const CountryNumber kCountries[] = {
    {0, QLocale::AnyTerritory}, {1, QLocale::Afghanistan}, {2, QLocale::Albania},
    {3, QLocale::Algeria}, {4, QLocale::AmericanSamoa}, {5, QLocale::Andorra},
    {6, QLocale::Angola}, {7, QLocale::Anguilla}, {8, QLocale::Antarctica},
    {9, QLocale::AntiguaAndBarbuda}, {10, QLocale::Argentina}, {11, QLocale::Armenia},
    {12, QLocale::Aruba}, {13, QLocale::Australia}, {14, QLocale::Austria},
    {15, QLocale::Azerbaijan}, {16, QLocale::Bahamas}, {17, QLocale::Bahrain},
    {18, QLocale::Bangladesh}, {19, QLocale::Barbados}, {20, QLocale::Belarus},
    {21, QLocale::Belgium}, {22, QLocale::Belize}, {23, QLocale::Benin}, {24, QLocale::Bermuda},
    {25, QLocale::Bhutan}, {26, QLocale::Bolivia}, {27, QLocale::BosniaAndHerzegovina},
    {28, QLocale::Botswana}, {29, QLocale::BouvetIsland}, {30, QLocale::Brazil},
    {31, QLocale::BritishIndianOceanTerritory}, {32, QLocale::Brunei}, {33, QLocale::Bulgaria},
    {34, QLocale::BurkinaFaso}, {35, QLocale::Burundi}, {36, QLocale::Cambodia},
    {37, QLocale::Cameroon}, {38, QLocale::Canada}, {39, QLocale::CapeVerde},
    {40, QLocale::CaymanIslands}, {41, QLocale::CentralAfricanRepublic}, {42, QLocale::Chad},
    {43, QLocale::Chile}, {44, QLocale::China}, {45, QLocale::ChristmasIsland},
    {46, QLocale::CocosIslands}, {47, QLocale::Colombia}, {48, QLocale::Comoros},
    {49, QLocale::CongoKinshasa}, {50, QLocale::CongoBrazzaville}, {51, QLocale::CookIslands},
    {52, QLocale::CostaRica}, {53, QLocale::IvoryCoast}, {54, QLocale::Croatia},
    {55, QLocale::Cuba}, {56, QLocale::Cyprus}, {57, QLocale::Czechia}, {58, QLocale::Denmark},
    {59, QLocale::Djibouti}, {60, QLocale::Dominica}, {61, QLocale::DominicanRepublic},
    {62, QLocale::TimorLeste}, {63, QLocale::Ecuador}, {64, QLocale::Egypt},
    {65, QLocale::ElSalvador}, {66, QLocale::EquatorialGuinea}, {67, QLocale::Eritrea},
    {68, QLocale::Estonia}, {69, QLocale::Ethiopia}, {70, QLocale::FalklandIslands},
    {71, QLocale::FaroeIslands}, {72, QLocale::Fiji}, {73, QLocale::Finland},
    {74, QLocale::France}, {75, QLocale::Guernsey}, {76, QLocale::FrenchGuiana},
    {77, QLocale::FrenchPolynesia}, {78, QLocale::FrenchSouthernTerritories}, {79, QLocale::Gabon},
    {80, QLocale::Gambia}, {81, QLocale::Georgia}, {82, QLocale::Germany}, {83, QLocale::Ghana},
    {84, QLocale::Gibraltar}, {85, QLocale::Greece}, {86, QLocale::Greenland},
    {87, QLocale::Grenada}, {88, QLocale::Guadeloupe}, {89, QLocale::Guam},
    {90, QLocale::Guatemala}, {91, QLocale::Guinea}, {92, QLocale::GuineaBissau},
    {93, QLocale::Guyana}, {94, QLocale::Haiti}, {95, QLocale::HeardAndMcDonaldIslands},
    {96, QLocale::Honduras}, {97, QLocale::HongKong}, {98, QLocale::Hungary},
    {99, QLocale::Iceland}, {100, QLocale::India}, {101, QLocale::Indonesia}, {102, QLocale::Iran},
    {103, QLocale::Iraq}, {104, QLocale::Ireland}, {105, QLocale::Israel}, {106, QLocale::Italy},
    {107, QLocale::Jamaica}, {108, QLocale::Japan}, {109, QLocale::Jordan},
    {110, QLocale::Kazakhstan}, {111, QLocale::Kenya}, {112, QLocale::Kiribati},
    {113, QLocale::NorthKorea}, {114, QLocale::SouthKorea}, {115, QLocale::Kuwait},
    {116, QLocale::Kyrgyzstan}, {117, QLocale::Laos}, {118, QLocale::Latvia},
    {119, QLocale::Lebanon}, {120, QLocale::Lesotho}, {121, QLocale::Liberia},
    {122, QLocale::Libya}, {123, QLocale::Liechtenstein}, {124, QLocale::Lithuania},
    {125, QLocale::Luxembourg}, {126, QLocale::Macao}, {127, QLocale::Macedonia},
    {128, QLocale::Madagascar}, {129, QLocale::Malawi}, {130, QLocale::Malaysia},
    {131, QLocale::Maldives}, {132, QLocale::Mali}, {133, QLocale::Malta},
    {134, QLocale::MarshallIslands}, {135, QLocale::Martinique}, {136, QLocale::Mauritania},
    {137, QLocale::Mauritius}, {138, QLocale::Mayotte}, {139, QLocale::Mexico},
    {140, QLocale::Micronesia}, {141, QLocale::Moldova}, {142, QLocale::Monaco},
    {143, QLocale::Mongolia}, {144, QLocale::Montserrat}, {145, QLocale::Morocco},
    {146, QLocale::Mozambique}, {147, QLocale::Myanmar}, {148, QLocale::Namibia},
    {149, QLocale::NauruTerritory}, {150, QLocale::Nepal}, {151, QLocale::Netherlands},
    {152, QLocale::Curacao}, {153, QLocale::NewCaledonia}, {154, QLocale::NewZealand},
    {155, QLocale::Nicaragua}, {156, QLocale::Niger}, {157, QLocale::Nigeria},
    {158, QLocale::Niue}, {159, QLocale::NorfolkIsland}, {160, QLocale::NorthernMarianaIslands},
    {161, QLocale::Norway}, {162, QLocale::Oman}, {163, QLocale::Pakistan}, {164, QLocale::Palau},
    {165, QLocale::PalestinianTerritories}, {166, QLocale::Panama}, {167, QLocale::PapuaNewGuinea},
    {168, QLocale::Paraguay}, {169, QLocale::Peru}, {170, QLocale::Philippines},
    {171, QLocale::Pitcairn}, {172, QLocale::Poland}, {173, QLocale::Portugal},
    {174, QLocale::PuertoRico}, {175, QLocale::Qatar}, {176, QLocale::Reunion},
    {177, QLocale::Romania}, {178, QLocale::Russia}, {179, QLocale::Rwanda},
    {180, QLocale::SaintKittsAndNevis}, {181, QLocale::SaintLucia},
    {182, QLocale::SaintVincentAndGrenadines}, {183, QLocale::Samoa}, {184, QLocale::SanMarino},
    {185, QLocale::SaoTomeAndPrincipe}, {186, QLocale::SaudiArabia}, {187, QLocale::Senegal},
    {188, QLocale::Seychelles}, {189, QLocale::SierraLeone}, {190, QLocale::Singapore},
    {191, QLocale::Slovakia}, {192, QLocale::Slovenia}, {193, QLocale::SolomonIslands},
    {194, QLocale::Somalia}, {195, QLocale::SouthAfrica},
    {196, QLocale::SouthGeorgiaAndSouthSandwichIslands}, {197, QLocale::Spain},
    {198, QLocale::SriLanka}, {199, QLocale::SaintHelena}, {200, QLocale::SaintPierreAndMiquelon},
    {201, QLocale::Sudan}, {202, QLocale::Suriname}, {203, QLocale::SvalbardAndJanMayen},
    {204, QLocale::Eswatini}, {205, QLocale::Sweden}, {206, QLocale::Switzerland},
    {207, QLocale::Syria}, {208, QLocale::Taiwan}, {209, QLocale::Tajikistan},
    {210, QLocale::Tanzania}, {211, QLocale::Thailand}, {212, QLocale::Togo},
    {213, QLocale::TokelauTerritory}, {214, QLocale::Tonga}, {215, QLocale::TrinidadAndTobago},
    {216, QLocale::Tunisia}, {217, QLocale::Turkey}, {218, QLocale::Turkmenistan},
    {219, QLocale::TurksAndCaicosIslands}, {220, QLocale::TuvaluTerritory}, {221, QLocale::Uganda},
    {222, QLocale::Ukraine}, {223, QLocale::UnitedArabEmirates}, {224, QLocale::UnitedKingdom},
    {225, QLocale::UnitedStates}, {226, QLocale::UnitedStatesOutlyingIslands},
    {227, QLocale::Uruguay}, {228, QLocale::Uzbekistan}, {229, QLocale::Vanuatu},
    {230, QLocale::VaticanCity}, {231, QLocale::Venezuela}, {232, QLocale::Vietnam},
    {233, QLocale::BritishVirginIslands}, {234, QLocale::UnitedStatesVirginIslands},
    {235, QLocale::WallisAndFutuna}, {236, QLocale::WesternSahara}, {237, QLocale::Yemen},
    {238, QLocale::CanaryIslands}, {239, QLocale::Zambia}, {240, QLocale::Zimbabwe},
    {241, QLocale::ClippertonIsland}, {242, QLocale::Montenegro}, {243, QLocale::Serbia},
    {244, QLocale::SaintBarthelemy}, {245, QLocale::SaintMartin}, {246, QLocale::LatinAmerica},
    {247, QLocale::AscensionIsland}, {248, QLocale::AlandIslands}, {249, QLocale::DiegoGarcia},
    {250, QLocale::CeutaAndMelilla}, {251, QLocale::IsleOfMan}, {252, QLocale::Jersey},
    {253, QLocale::TristanDaCunha}, {254, QLocale::SouthSudan},
    {255, QLocale::CaribbeanNetherlands}, {256, QLocale::SintMaarten}, {257, QLocale::Kosovo},
    {258, QLocale::EuropeanUnion}, {259, QLocale::OutlyingOceania}, {260, QLocale::World},
    {261, QLocale::Europe},
};

// A pack's file name is kPrefix + code + kSuffix. Listing and opening both build it from these
// constants, so the two always agree.
const QString kPrefix = QStringLiteral("lang_");
const QString kSuffix = QStringLiteral(".ini");

// Reads up to three characters starting at from: for "031224", from 0 gives 31 and from 3 gives
// 224.
uint numberPart(const QString &code, int from)
{
    bool ok = false;
    const uint n = code.mid(from, 3).toUInt(&ok);
    // A code too short to reach from, or one with a non-digit in those characters, gives 0; for a
    // country, 0 means no country.
    return ok ? n : 0;
}

} // namespace

// Writes *language only on a match, so callers preset it to a default before calling.
bool languageFromQt4(uint number, QLocale::Language *language)
{
    const auto it = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), number,
                                     [](const LanguageNumber &e, uint n) { return e.qt4 < n; });
    // lower_bound returns the first entry not below number; it is a match only if its qt4 is
    // equal, so 17 lands on 18 and is rejected.
    if (it == std::end(kLanguages) || it->qt4 != number)
        return false;
    *language = it->language;
    return true;
}

// Works like languageFromQt4 on the country table, and also leaves *country untouched on failure.
bool countryFromQt4(uint number, QLocale::Country *country)
{
    const auto it = std::lower_bound(std::begin(kCountries), std::end(kCountries), number,
                                     [](const CountryNumber &e, uint n) { return e.qt4 < n; });
    if (it == std::end(kCountries) || it->qt4 != number)
        return false;
    *country = it->country;
    return true;
}

// Builds an upper-case name from the code without opening any file. "031224" gives "ENGLISH
// (UNITED KINGDOM)", "031000" gives "ENGLISH", and "031999" gives "ENGLISH (UNKNOWN)".
QString languageDisplayName(const QString &code)
{
    const uint languageNumber = numberPart(code, 0);
    const uint countryNumber = numberPart(code, 3);

    QLocale::Language language = QLocale::AnyLanguage;
    // A language number missing from the table gives "UNKNOWN" for the whole language part.
    QString name = languageFromQt4(languageNumber, &language)
                       ? QLocale::languageToString(language).toUpper()
                       : QStringLiteral("UNKNOWN");

    // 44 and 208 are China and Taiwan in kCountries. The name gets these short tags instead of a
    // territory name, whatever the language: "025044" gives "CHINESE (Simp)".
    if (countryNumber == 44) {
        name += QStringLiteral(" (Simp)");
    } else if (countryNumber == 208) {
        name += QStringLiteral(" (Trad)");
    } else if (countryNumber != 0) {
        QLocale::Country country = QLocale::AnyCountry;
        const QString countryName = countryFromQt4(countryNumber, &country)
                                        ? QLocale::territoryToString(country).toUpper()
                                        : QStringLiteral("UNKNOWN");
        name += QStringLiteral(" (") + countryName + QLatin1Char(')');
    }
    return name;
}

// Tries three sources in order: a non-empty language/name in the pack file, then Qt's native name
// for the coded locale, and finally the upper-case display name.
QString languageOwnName(const QString &root, const QString &code)
{
    // A code that fails isSafeBaseName skips the file and goes straight to the locale-based names.
    if (isSafeBaseName(code)) {
        const QString path = root + QStringLiteral("/i18n/") + kPrefix + code + kSuffix;
        if (settingsReadable(path, "the language's name from its code")) {
            QSettings file(path, QSettings::IniFormat);
            const QString name = settingsText(file.value(QStringLiteral("language/name"))).trimmed();
            // A name that is only whitespace is trimmed to empty and falls through to Qt's names.
            if (!name.isEmpty())
                return name;
        }
    }
    QLocale::Language language = QLocale::AnyLanguage;
    QLocale::Country country = QLocale::AnyCountry;
    // No country is used when the number is 0, when it is unmapped, or when it maps to AnyCountry.
    const bool hasCountry = countryFromQt4(numberPart(code, 3), &country) && country != QLocale::AnyCountry;
    // Requiring more than C leaves out AnyLanguage and C, for which there is no native language
    // name.
    if (languageFromQt4(numberPart(code, 0), &language) && language > QLocale::C) {
        // The locale is built from the language and, when there is one, the country, so the native
        // names come out in that variant.
        const QLocale locale(language, hasCountry ? country : QLocale::AnyCountry);
        // A language Qt has no data for falls back on another; that name would mislead.
        QString name = locale.language() == language ? locale.nativeLanguageName() : QString();
        if (!name.isEmpty()) {
            // Native names may begin in lower case; only the first letter is raised, using that
            // locale's own case rules.
            name = locale.toUpper(name.left(1)) + name.mid(1);
            // The territory is added only when a country was coded and Qt has a native name for
            // it.
            if (hasCountry && !locale.nativeTerritoryName().isEmpty())
                name += QStringLiteral(" (") + locale.nativeTerritoryName() + QLatin1Char(')');
            return name;
        }
    }
    // Reached when the file gives no name and Qt has none either, for example for an unmapped
    // language number.
    return languageDisplayName(code);
}

// Returns display name to code for every pack in the i18n folder. The map is sorted by display
// name, which is the order the other functions see it in.
QVariantMap listLanguages(const QString &root)
{
    QDir dir(root + QStringLiteral("/i18n"));
    // Case-sensitive, as the file is opened again by its code.
    dir.setNameFilters({kPrefix + QLatin1Char('*') + kSuffix});
    // Only regular files are listed, and the pattern is case-sensitive, so "LANG_031.INI" is never
    // offered.
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    // Sorting by name ignoring case decides which of two files with the same display name is
    // listed later.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);

    QVariantMap map;
    for (const QString &file : dir.entryList()) {
        // The code is the whole part between "lang_" and ".ini", so that the
        // file it came from can always be opened by it.
        const QString code = file.mid(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
        // "lang_.ini" yields an empty code and is skipped.
        if (code.isEmpty())
            continue;
        // A display name that is already present is replaced, so for duplicates the file listed
        // last wins.
        map.insert(languageDisplayName(code), code);
    }
    return map;
}

// Picks a pack for a locale. The first code whose language and territory both match is returned at
// once. Otherwise the result is the first code, in display-name order, whose language alone
// matches, or empty when none does. For en_US with packs 031224 and 031225, 031225 is returned;
// with only 031224, that one is returned.
QString packCodeFor(const QString &root, const QLocale &locale)
{
    QString found;
    for (const QVariant &value : listLanguages(root)) {
        const QString code = value.toString();
        QLocale::Language language = QLocale::AnyLanguage;
        QLocale::Country country = QLocale::AnyCountry;
        // The language is read from the first three characters; text that is not a number reads as
        // 0.
        if (!languageFromQt4(code.left(3).toUInt(), &language) || language != locale.language())
            continue;
        // The country is read from every character after the third, not from a fixed three.
        if (countryFromQt4(code.mid(3).toUInt(), &country) && country == locale.territory())
            return code;
        // Only the first language-only match is kept, so a later one does not replace it.
        if (found.isEmpty())
            found = code;
    }
    return found;
}

// Reads a pack into its fixed shape: strings[0] is the font family, strings[1..total] are the
// numbered texts, messages always holds four entries, and status maps a key to non-empty text. On
// any failure strings holds one empty entry and messages four, so callers can index both without
// checking their sizes.
LanguagePack readLanguagePack(const QString &root, const QString &code)
{
    LanguagePack pack;
    // A code names a file in the language folder and nothing else.
    if (!isSafeBaseName(code)) {
        pack.strings << QString();
        pack.messages = QStringList{QString(), QString(), QString(), QString()};
        return pack;
    }
    const QString path = root + QStringLiteral("/i18n/") + kPrefix + code + kSuffix;
    // An unreadable file gives the same empty shape as a rejected code.
    if (!settingsReadable(path, "the built-in English texts")) {
        pack.strings << QString();
        pack.messages = QStringList{QString(), QString(), QString(), QString()};
        return pack;
    }
    QSettings file(path, QSettings::IniFormat);
    // The font family is read before the count so that it always takes index 0.
    pack.strings << settingsText(file.value(QStringLiteral("font/family"), QString()));
    // The count is bounded on both sides: a negative total gives no numbered strings, and a huge
    // one reads only kMaxPackStrings of them.
    const int total = std::clamp(file.value(QStringLiteral("font/total"), 0).toInt(), 0, kMaxPackStrings);
    pack.strings.reserve(total + 1);
    // Keys run from strings/1 to strings/total, so a total of 3 gives a list of 4 with the family
    // first; a missing key reads as its empty default.
    for (int k = 1; k <= total; ++k)
        pack.strings << settingsText(file.value(QStringLiteral("strings/%1").arg(k), QString()));
    // Exactly msg/0 to msg/3 are read, whether or not the file has them.
    for (int k = 0; k < 4; ++k)
        pack.messages << settingsText(file.value(QStringLiteral("msg/%1").arg(k), QString()));
    file.beginGroup(QStringLiteral("status"));
    const QStringList names = file.childKeys();
    // At most kMaxPackStrings status keys are read; mid copes with fewer keys than that.
    for (const QString &name : names.mid(0, kMaxPackStrings)) {
        const QString text = settingsText(file.value(name, QString()));
        // Empty texts are left out, so a lookup finds no entry rather than an empty one.
        if (!text.isEmpty())
            pack.status.insert(name, text);
    }
    file.endGroup();
    return pack;
}
