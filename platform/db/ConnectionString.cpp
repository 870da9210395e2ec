/*
 * Parses a connection string into an ordered list of key and value pairs and writes it back out.
 * Keys are matched without regard to case. setValue replaces the value of the first matching key,
 * keeping that key's spelling and position, or appends a new pair. toString quotes only the values
 * that would not read back the same if written bare.
 */
#include "db/Database.h"

namespace plat::db {

namespace {

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// A value needs quotes when written bare it would not read back the same.
bool needsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    // Written bare, a ';' would end the field, a leading quote would start a quoted value, and
    // spaces at either edge would be trimmed away.
    return value.contains(u';') || isQuote(value.front()) || value.front().isSpace()
        || value.back().isSpace();
}

QString quoted(const QString& value)
{
    QString text = value;
    text.replace(u'"', QStringLiteral("\"\""));
    // Only '"' is doubled, because this always wraps in double quotes; a single quote inside stays
    // literal.
    return u'"' + text + u'"';
}

} // namespace

// Fields are "key=value" separated by ';'. Keys and bare values are trimmed;
// a value in single or double quotes may hold ';' and its own quote doubled.
ConnectionString::ConnectionString(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Example: `a = "x;""y" ; b` gives a with x;"y, then b with an empty value.
    while (i < n) {
        const qsizetype keyStart = i;
        while (i < n && text[i] != u'=' && text[i] != u';')
            ++i;
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        QString value;
        if (i < n && text[i] == u'=') {
            ++i;
            // The skip stops at ';', so "k= ;" gives an empty value.
            while (i < n && text[i] != u';' && text[i].isSpace())
                ++i;
            if (i < n && isQuote(text[i])) {
                const QChar quote = text[i++];
                while (i < n) {
                    if (text[i] == quote) {
                        if (i + 1 < n && text[i + 1] == quote) {
                            value += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += text[i++];
                }
                // Text after the closing quote is dropped: "k='a'b;" gives a.
                while (i < n && text[i] != u';')   // anything after the closing quote
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && text[i] != u';')
                    ++i;
                value = text.mid(valueStart, i - valueStart).trimmed();
            }
        }
        if (i < n && text[i] == u';')
            ++i;
        // Fields with an empty key, such as ";;" or "=x", are dropped. A repeated key keeps its
        // first spelling and takes the later value.
        if (!key.isEmpty())
            setValue(key, value);
    }
}

QString ConnectionString::toString() const
{
    QString text;
    for (const auto& [key, value] : m_fields)
        text += key + u'=' + (needsQuotes(value) ? quoted(value) : value) + u';';
    return text;
}

QStringList ConnectionString::keys() const
{
    QStringList list;
    list.reserve(qsizetype(m_fields.size()));
    for (const auto& field : m_fields)
        list << field.first;
    return list;
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& [k, v] : m_fields)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& field : m_fields)
        if (field.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ConnectionString::setValue(const QString& key, const QString& value)
{
    for (auto& field : m_fields)
        if (field.first.compare(key, Qt::CaseInsensitive) == 0) {
            field.second = value;
            return;
        }
    m_fields.emplace_back(key, value);
}

QString ConnectionString::password() const
{
    // The Jet key wins whenever it is present, even with an empty value.
    if (contains(QStringLiteral("Jet OLEDB:Database Password")))
        return value(QStringLiteral("Jet OLEDB:Database Password"));
    return value(QStringLiteral("Password"));
}

} // namespace plat::db
