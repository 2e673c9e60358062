/*
 * Reads loosely typed values as ints or lists without failing: bad, missing or out-of-range input
 * gives the caller's fallback, or an empty value.
 */
#include "FormatValues.h"

#include <QtMath>
#include <limits>

namespace FormatValues {

namespace {
int truncated(double d, int fallback)
{
    if (!qIsFinite(d))
        return fallback;
    // Out of the int range is a damaged value, not a large one.
    if (d >= double(std::numeric_limits<int>::max()) || d <= double(std::numeric_limits<int>::min()))
        return fallback;
    // The cast cuts toward zero: 2.9 gives 2, -2.9 gives -2.
    return int(d);
}
} // namespace

int intOr(const QVariant &value, int fallback)
{
    if (!value.isValid() || value.isNull())
        return fallback;
    // Bools count as 1 or 0. A string must convert whole: "12.7" gives 12, while "12abc" gives the
    // fallback.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? truncated(d, fallback) : fallback;
}

// Strings give only their leading digits: " 42px" gives 42, "-7x" gives -7, "px" the fallback. At
// most ten digits are read, and past the int maximum gives the fallback, so "-2147483648" does
// too.
int leadingIntOr(const QVariant &value, int fallback)
{
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Bool)
        return fallback;
    const QMetaType::Type type = QMetaType::Type(value.typeId());
    if (type != QMetaType::QString && type != QMetaType::QByteArray) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? truncated(d, fallback) : fallback;
    }
    const QString text = value.toString().trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 n = 0;
    const int first = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - first < 10)
        n = n * 10 + (text[i++].unicode() - u'0');
    if (i == first)
        return fallback;
    if (n > std::numeric_limits<int>::max())
        return fallback;
    return int(negative ? -n : n);
}

QVariantList listOf(const QVariant &value)
{
    const int type = value.typeId();
    // Strings and byte arrays are refused outright, so text never becomes a list.
    if (type == QMetaType::QString || type == QMetaType::QByteArray || !value.canConvert<QVariantList>())
        return {};
    return value.toList();
}

QVariant at(const QVariantList &list, int index)
{
    // An index out of range gives an invalid QVariant, which intOr and leadingIntOr turn into
    // their fallback.
    return index >= 0 && index < list.size() ? list.at(index) : QVariant();
}

} // namespace FormatValues
