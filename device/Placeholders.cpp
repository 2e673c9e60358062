#include "Placeholders.h"

// Builds the sentences shown to the user: packSentence picks the translation or English, and
// fillPlaceholders fills in the values.
QString fillPlaceholders(const QString &text, const QStringList &values)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only one digit is read after %, so "%12" is %1 followed by "2".
        if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            // %0, or a number past the values, is copied unchanged: with values {"a"}, "%1%2"
            // gives "a%2".
            if (n >= 1 && n <= values.size()) {
                out += values.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString packSentence(const QHash<QString, QString> &translated, const QString &key, const QString &english,
                     const QStringList &values)
{
    // A key that is present but empty also falls back to English.
    const QString sentence = translated.value(key);
    return fillPlaceholders(sentence.isEmpty() ? english : sentence, values);
}
