#pragma once

#include <QVariant>

// How the formats read one entry of a list that came from a file or the
// keyboard: numbers may arrive as text after a restart, and anything else
// (missing, empty, not a number) reads as the caller's fallback.
namespace FormatValues {

// A whole number as the scene's Number() would give it truncated, or
// fallback for an entry that is not a number.
int intOr(const QVariant &value, int fallback);

// Leading digits of a text (as parseInt reads a stored value), or fallback.
int leadingIntOr(const QVariant &value, int fallback);

// The entries of a list; a text or anything else that is not a list has none
// (a text would otherwise read as one entry per character).
QVariantList listOf(const QVariant &value);

// An entry of a list, or an invalid variant past its end.
QVariant at(const QVariantList &list, int index);

} // namespace FormatValues
