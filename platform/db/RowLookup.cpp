#include "RowLookup.h"

#include <algorithm>
#include <cmath>

namespace plat::db {

namespace {

// Whole numbers up to this size are exact as doubles too.
constexpr qint64 ExactInDouble = qint64(1) << 53;

template <typename T>
void appendBytes(QByteArray& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Text as a case-insensitive comparison sees it: each character folded on
// its own, as QString::compare with Qt::CaseInsensitive does (unlike
// QString::toCaseFolded, which turns "ß" into "ss").
void appendText(QByteArray& key, const QString& text)
{
    key += 't';
    appendBytes(key, qint32(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        appendBytes(key, quint32(QChar::toCaseFolded(c)));
    }
}

// Equal numbers get equal keys: a double that holds a whole number within
// 2^53 is keyed as that whole number. What keys cannot answer is noted.
void appendNumber(QByteArray& key, const RecordFilter::Number& number, RowLookup::Kinds& kinds)
{
    if (number.integral) {
        kinds.large = kinds.large || number.integer > ExactInDouble || number.integer < -ExactInDouble;
        key += 'i';
        appendBytes(key, number.integer);
        return;
    }
    kinds.real = true;
    const double x = number.real;
    if (std::isnan(x)) {
        kinds.nan = true;
        key += 'n';
    } else if (x >= -double(ExactInDouble) && x <= double(ExactInDouble) && std::trunc(x) == x) {
        key += 'i';
        appendBytes(key, qint64(x));   // -0.0 keys as 0
    } else {
        key += 'r';
        appendBytes(key, x);
    }
}

// Whether a cell is keyed as a number under compare, as RecordFilter::test
// compares it; the number it is keyed by.
bool keyedAsNumber(const QVariant& cell, RowLookup::Compare compare, RecordFilter::Number& number)
{
    if (compare == RowLookup::Compare::Text
        || (compare == RowLookup::Compare::Typed && !RecordFilter::storedAsNumber(cell)))
        return false;
    number = RecordFilter::Number::of(cell);
    return number.valid;
}

} // namespace

RowLookup::Compare RowLookup::compareFor(const RecordFilter::Literal& literal)
{
    if (!literal.number.valid)
        return Compare::Text;
    return literal.isNumber ? Compare::Number : Compare::Typed;
}

RowLookup::RowLookup(const std::vector<QVariant>& cells, int columnCount, const std::vector<int>& columns,
                     const std::vector<Compare>& compares)
    : m_compares(compares)
{
    m_numbers.assign(columns.size(), false);
    m_texts.assign(columns.size(), false);
    const int rowCount = columnCount > 0 ? int(cells.size() / size_t(columnCount)) : 0;
    QByteArray key;
    for (int row = 0; row < rowCount; ++row) {
        key.clear();
        bool keyed = true;   // a Null matches nothing: its row is not kept
        for (size_t i = 0; keyed && i < columns.size(); ++i) {
            const QVariant& cell = cells[size_t(row) * size_t(columnCount) + size_t(columns[i])];
            RecordFilter::Number number;
            if (cell.isNull()) {
                keyed = false;
            } else if (keyedAsNumber(cell, compares[i], number)) {
                appendNumber(key, number, m_kinds);
                m_numbers[i] = true;
            } else {
                appendText(key, cell.toString());
                m_texts[i] = true;
            }
        }
        if (keyed)
            m_rows[key].push_back(row);
    }
}

std::optional<std::vector<int>> RowLookup::rows(const std::vector<const RecordFilter::Literal*>& literals) const
{
    // A literal that is a number may meet a value as a number or as text:
    // each way is a key of its own, and a row has only one of them.
    Kinds asked;
    std::vector<QByteArray> keys{QByteArray()};
    for (size_t i = 0; i < literals.size(); ++i) {
        std::vector<QByteArray> next;
        for (const QByteArray& key : keys) {
            if (m_compares[i] != Compare::Text && m_numbers[i]) {
                QByteArray asNumber = key;
                appendNumber(asNumber, literals[i]->number, asked);
                next.push_back(std::move(asNumber));
            }
            if (m_texts[i]) {
                QByteArray asText = key;
                appendText(asText, literals[i]->text);
                next.push_back(std::move(asText));
            }
        }
        keys = std::move(next);
    }
    if (m_kinds.nan || (asked.large && m_kinds.real) || (asked.real && m_kinds.large))
        return std::nullopt;

    std::vector<int> found;
    for (const QByteArray& key : keys) {
        const auto it = m_rows.constFind(key);
        if (it != m_rows.constEnd())
            found.insert(found.end(), it->begin(), it->end());
    }
    if (keys.size() > 1)
        std::sort(found.begin(), found.end());
    return found;
}

} // namespace plat::db
