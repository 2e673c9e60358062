#pragma once

#include <QMap>
#include <QString>

#include <array>

// Key name (exact, case-sensitive) -> HID usage code.
using KeyNameMap = QMap<QString, quint8>;

// The combination-key table: entry k (matrix slot 0..127) is bytes 2k and 2k+1.
struct ComboKeyTable {
    std::array<quint8, 256> bytes{};
};
