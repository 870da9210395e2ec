#pragma once
#include <QHash>
#include <QString>
#include <optional>

namespace plat::sys {

// A program's texts by numeric id. The file holds one text a line,
// "<id>\t<text>", with \n, \t and \\ escaped; lines starting with '#' are
// comments. Override files replace some ids for a language.
class StringTable {
public:
    StringTable() = default;
    // Loads base (e.g. ":/strings/brumel.tsv") and, when it exists, the
    // override for the language, "<base without .tsv>.<lang>.tsv".
    static StringTable load(const QString& basePath, const QString& language = {});
    // The language code of the running system ("es", "ca", "eu", ...).
    static QString systemLanguage();

    bool loadFile(const QString& path);   // adds or replaces ids; false if unreadable
    std::optional<QString> text(int id) const;
    QString textOr(int id, const QString& fallback = {}) const;
    // Convenience for composing messages: the text, or an empty string.
    QString operator()(int id) const { return textOr(id); }
    int size() const { return int(m_texts.size()); }

private:
    QHash<int, QString> m_texts;
};

} // namespace plat::sys
