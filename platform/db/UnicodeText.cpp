#include "UnicodeText.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

namespace plat::db {

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Same order as QString::compare(..., Qt::CaseInsensitive) on the decoded
// text. ASCII runs are compared in place; the first non-ASCII byte hands the
// rest of both strings to Qt, which is exact because the prefixes matched.
int compareNoCase(const char* a, int aBytes, const char* b, int bBytes)
{
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    const int common = aBytes < bBytes ? aBytes : bBytes;
    int i = 0;
    for (; i < common; ++i) {
        if ((ua[i] | ub[i]) & 0x80)
            break;
        const unsigned char ca = asciiLower(ua[i]);
        const unsigned char cb = asciiLower(ub[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == common)   // all ASCII and equal up to the end of the shorter one
        return sign(aBytes - bBytes);
    const QString restA = QString::fromUtf8(a + i, aBytes - i);
    const QString restB = QString::fromUtf8(b + i, bBytes - i);
    return sign(restA.compare(restB, Qt::CaseInsensitive));
}

int collateNoCase(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return compareNoCase(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

// A Spanish class list's order: accents and case count only between names
// otherwise alike, so "Álvarez" comes before "Bravo" and "Ñ" after "N".
int collateSpanish(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    thread_local QCollator spanish = [] {
        QCollator c{QLocale(QLocale::Spanish, QLocale::Spain)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return sign(spanish.compare(QString::fromUtf8(static_cast<const char*>(a), aBytes),
                                QString::fromUtf8(static_cast<const char*>(b), bBytes)));
}

// UPPER_UNICODE and LOWER_UNICODE: Null stays Null; any other value is read as text.
template <QString (QString::*convert)() const &>
void changeCase(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QString value = QString::fromUtf8(text, sqlite3_value_bytes(args[0]));
    const QByteArray result = (value.*convert)().toUtf8();
    sqlite3_result_text64(context, result.constData(), sqlite3_uint64(result.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

int installUnicodeText(sqlite3* db)
{
    // Under names of their own: the built-in NOCASE, UPPER and LOWER keep
    // their meaning, which the indexes a file was built with rely on; an
    // index ordered by one rule and searched by another reads as damaged.
    int rc = sqlite3_create_collation_v2(db, "NOCASE_UNICODE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_collation_v2(db, "ESPANOL", SQLITE_UTF8, nullptr, collateSpanish, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    rc = sqlite3_create_function_v2(db, "UPPER_UNICODE", 1, flags, nullptr, changeCase<&QString::toUpper>,
                                    nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(db, "LOWER_UNICODE", 1, flags, nullptr, changeCase<&QString::toLower>,
                                      nullptr, nullptr, nullptr);
}

} // namespace plat::db
