/*
 * Reads tab-separated text files into a hash from id to text. load reads the base file, then the
 * language file if it exists, whose lines replace ids already read because each insert overwrites.
 * Skipped lines are those that are blank, start with '#', have no tab or begin with one, or have
 * an id that is not an integer.
 */
#include "system/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace plat::sys {

namespace {
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // After a backslash, n, t and r become control characters and any other character stands
        // for itself, so a doubled backslash gives one. A lone backslash at the end is kept.
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            QChar n = s[++i];
            if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

StringTable StringTable::load(const QString& basePath, const QString& language)
{
    StringTable table;
    table.loadFile(basePath);
    if (!language.isEmpty()) {
        QString stem = basePath;
        if (stem.endsWith(QLatin1String(".tsv")))
            stem.chop(4);
        // For "brumel.tsv" and language "ca" this gives "brumel.ca.tsv".
        QString overridePath = stem + QLatin1Char('.') + language + QLatin1String(".tsv");
        if (QFileInfo::exists(overridePath))
            table.loadFile(overridePath);
    }
    return table;
}

QString StringTable::systemLanguage()
{
    // A locale name such as es_ES gives es.
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

bool StringTable::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (ok)
            m_texts.insert(id, unescape(line.mid(tab + 1)));
    }
    // A file that opens counts as loaded even when no line held a valid id.
    return true;
}

std::optional<QString> StringTable::text(int id) const
{
    auto it = m_texts.constFind(id);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

QString StringTable::textOr(int id, const QString& fallback) const
{
    return text(id).value_or(fallback);
}

} // namespace plat::sys
