/*
 * Reads SQLite rows into a shared, read-only Data and gives a cursor over them. describeColumns
 * records each column's name, source table, origin column and whether it is in a primary key.
 * appendRow copies each stepped row's cells into one flat vector. A Recordset holds the Data as
 * const through attach, and its copies share it. Each Recordset keeps its own list of visible row
 * indices and a position in that list. Filtering replaces the list, and every accessor checks
 * first that the recordset is open.
 */
#include "RecordFilter.h"
#include "RecordsetData.h"

#include <algorithm>
#include <numeric>
#include <sqlite3.h>

namespace plat::db {

namespace {

// A null pointer, such as the table of a computed column, becomes a null QString, so later isEmpty
// checks treat it as absent.
QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// SQLite names a column that a subquery made unique "Name:1"; the field is
// still called by the name of the column it comes from.
QString plainName(const QString& name, const QString& origin)
{
    // Only "origin:digits" is reduced. "Nota:1" with origin "Nota" gives "Nota", while "Nota:",
    // "Nota:x" and "Total" stay as they are.
    if (origin.isEmpty() || name.size() <= origin.size() + 1
        || !name.startsWith(origin, Qt::CaseInsensitive) || name[origin.size()] != u':')
        return name;
    for (qsizetype i = origin.size() + 1; i < name.size(); ++i)
        if (!name[i].isDigit())
            return name;
    return origin;
}

QVariant readCell(sqlite3_stmt* statement, int column)
{
    // Dispatches on the storage class of this row's cell, not on the column's declared type, so
    // one column may give qint64 in one row and QString in another. NULL falls to the default and
    // gives a null QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

// "... de la base de datos '<file>'" when the rows' file is known.
QString readFrom(const QString& source)
{
    return source.isEmpty() ? QStringLiteral("los datos leídos")
                            : QStringLiteral("los datos leídos de la base de datos '%1'").arg(source);
}

[[noreturn]] void itemNotFound(const QString& name, const QString& source) { throw fieldNotFound(name, source); }

} // namespace

// For each primary-key column of the given column's table, adds "column=value". For example, key
// columns IDEvaluacion=5 and IDAlumno=7 give "IDEvaluacion=5, IDAlumno=7". Columns of other
// tables, and computed columns, add nothing.
QString rowKey(const std::vector<FieldOrigin>& origins, const std::vector<QVariant>& values, int column)
{
    const QString& table = origins[size_t(column)].table;
    if (table.isEmpty())
        return {};
    QStringList parts;
    QStringList named;   // a key column the result holds twice is named once
    for (size_t i = 0; i < origins.size() && i < values.size(); ++i) {
        const FieldOrigin& o = origins[i];
        if (!o.primaryKey || o.table != table || named.contains(o.column, Qt::CaseInsensitive))
            continue;
        named << o.column;
        parts << o.column + u'=' + describeValue(values[i]);
    }
    return parts.join(QStringLiteral(", "));
}

DbError fieldNotFound(const QString& name, const QString& source)
{
    return DbError(ErrItemNotFound, QStringLiteral("La columna '%1' no está entre %2.").arg(name, readFrom(source)));
}

// ---- Data -------------------------------------------------------------------

void Recordset::Data::describeColumns(sqlite3_stmt* statement)
{
    columnCount = sqlite3_column_count(statement);
    sqlite3* db = sqlite3_db_handle(statement);
    for (int i = 0; i < columnCount; ++i) {
        const char* table = sqlite3_column_table_name(statement, i);
        const char* origin = sqlite3_column_origin_name(statement, i);
        tables << utf8(table);
        origins << utf8(origin);
        names << plainName(utf8(sqlite3_column_name(statement, i)), origins.back());
        int primaryKey = 0;
        // The key flag needs both a table and an origin column. A computed column, or a metadata
        // call that fails, counts as not in a key.
        if (table && origin
            && sqlite3_table_column_metadata(db, sqlite3_column_database_name(statement, i), table, origin, nullptr,
                                             nullptr, nullptr, &primaryKey, nullptr)
                   != SQLITE_OK)
            primaryKey = 0;
        keys.push_back(primaryKey != 0);
    }
    for (int i = 0; i < columnCount; ++i)
        lookup.emplace_back(names[i], i);
    // Jet names each of several columns that share a name "Table.Column".
    for (int i = 0; i < columnCount; ++i) {
        if (tables[i].isEmpty() || origins[i].isEmpty())
            continue;
        // A column gets a "Table.Column" alias only when another column has the same plain name,
        // in any case. For example, two "ID" columns also answer to "Alumnos.ID" and "Notas.ID".
        // Comparing addresses skips the column itself.
        const bool shared = std::any_of(names.cbegin(), names.cend(), [&](const QString& other) {
            return &other != &names[i] && other.compare(names[i], Qt::CaseInsensitive) == 0;
        });
        if (shared)
            lookup.emplace_back(tables[i] + u'.' + origins[i], i);
    }
}

void Recordset::Data::appendRow(sqlite3_stmt* statement)
{
    for (int i = 0; i < columnCount; ++i)
        cells.push_back(readCell(statement, i));
    ++rowCount;
}

// Searches in order, ignoring case. The first match wins, so a plain name is found before any
// later alias.
int Recordset::Data::find(QStringView name) const
{
    for (const auto& [key, index] : lookup)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

QString Recordset::Data::rowKey(int row, int column) const
{
    std::vector<FieldOrigin> fields;
    std::vector<QVariant> values;
    for (int i = 0; i < columnCount; ++i) {
        fields.push_back({source, tables[i], origins[i], names[i], keys[size_t(i)], {}});
        values.push_back(cell(row, i));
    }
    return plat::db::rowKey(fields, values, column);
}

// Only equality conditions can use a cached RowLookup, keyed by their columns and compare modes.
// The first filter with a key only counts the use and scans every row; the second builds the
// lookup. For example, "A=1 AND B>2" and then "A=3" share the key ([A],[Number]), so the second
// call builds it.
std::vector<int> Recordset::Data::filterRows(const RecordFilter& filter, const std::vector<int>& columns) const
{
    const auto& conditions = filter.conditions();
    std::vector<size_t> equalities;
    for (size_t i = 0; i < conditions.size(); ++i)
        if (conditions[i].op == RecordFilter::Op::Equal)
            equalities.push_back(i);
    // The same columns in any order share a lookup.
    std::sort(equalities.begin(), equalities.end(), [&](size_t a, size_t b) { return columns[a] < columns[b]; });

    std::optional<std::vector<int>> found;
    if (!equalities.empty()) {
        LookupKey key;
        std::vector<const RecordFilter::Literal*> literals;
        // Columns, compare modes and literals are pushed in the same sorted order, so the i-th
        // literal always goes with the i-th key column.
        for (size_t i : equalities) {
            key.first.push_back(columns[i]);
            key.second.push_back(RowLookup::compareFor(conditions[i].value));
            literals.push_back(&conditions[i].value);
        }
        const std::lock_guard<std::mutex> lock(m_lookupsLock);
        LookupUse& use = m_lookups[key];
        if (!use.lookup && ++use.filters > 1)
            use.lookup = std::make_unique<RowLookup>(cells, columnCount, key.first, key.second);
        // rows() returns nullopt when a number cannot be keyed exactly. found then stays empty,
        // and every row is scanned with its equalities tested too.
        if (use.lookup)
            found = use.lookup->rows(literals);
    }

    const auto passes = [&](int row) {
        for (size_t i = 0; i < conditions.size(); ++i)
            if ((!found || conditions[i].op != RecordFilter::Op::Equal)
                && !RecordFilter::test(cell(row, columns[i]), conditions[i].op, conditions[i].value))
                return false;
        return true;
    };
    std::vector<int> rows;
    if (found) {
        for (int row : *found)
            if (passes(row))
                rows.push_back(row);
    } else {
        for (int row = 0; row < rowCount; ++row)
            if (passes(row))
                rows.push_back(row);
    }
    return rows;
}

// ---- Recordset --------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// Replaces any earlier data and filter, shows every row, and puts the position on the first.
void Recordset::attach(std::shared_ptr<const Data> data)
{
    d = std::move(data);
    m_open = true;
    m_filter.clear();
    showAllRows();
}

// m_rows maps visible positions to rows of the Data. Unfiltered, a rowCount of 3 gives {0,1,2}.
void Recordset::showAllRows()
{
    m_rows.resize(size_t(d->rowCount));
    std::iota(m_rows.begin(), m_rows.end(), 0);
    m_pos = 0;
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw DbError(ErrNotOpen, QStringLiteral("La operación no se permite con el conjunto de registros cerrado."));
}

void Recordset::requireCurrent() const
{
    requireOpen();
    // The position must fall within the visible rows. After a filter that matches nothing, every
    // position fails.
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        throw DbError(ErrNoCurrentRecord,
                      QStringLiteral("No hay ningún registro actual en %1.").arg(readFrom(d ? d->source : QString())));
}

bool Recordset::isOpen() const { return m_open; }

// Only this copy lets go of the shared data. From now on its accessors throw ErrNotOpen until
// attach is called again.
void Recordset::close()
{
    d.reset();
    m_rows.clear();
    m_pos = 0;
    m_filter.clear();
    m_open = false;
}

int Recordset::recordCount() const
{
    requireOpen();
    return int(m_rows.size());
}

bool Recordset::eof() const
{
    requireOpen();
    // eof is one past the last row, which is where moveNext leaves the cursor after the last
    // record. An empty set is at eof and bof at once.
    return m_pos >= int(m_rows.size());
}

bool Recordset::bof() const
{
    requireOpen();
    // movePrevious from position 0 makes m_pos -1. bof then holds, and requireCurrent fails.
    return m_rows.empty() || m_pos < 0;
}

void Recordset::moveFirst()
{
    requireOpen();
    m_pos = 0;
}

void Recordset::moveLast()
{
    requireOpen();
    m_pos = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
}

void Recordset::moveNext()
{
    if (eof())
        throw DbError(ErrNoCurrentRecord, QStringLiteral("No se puede pasar del último registro."));
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (bof())
        throw DbError(ErrNoCurrentRecord, QStringLiteral("No se puede ir antes del primer registro."));
    --m_pos;
}

// Counts from 1, so the third visible row gives 3, and 0 means no current record. A closed
// recordset throws through eof.
int Recordset::absolutePosition() const
{
    return (eof() || bof()) ? 0 : m_pos + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    requireOpen();
    if (position < 1 || position > int(m_rows.size()))
        throw DbError(ErrNoCurrentRecord, QStringLiteral("No existe el registro %1.").arg(position));
    m_pos = position - 1;
}

int Recordset::fieldCount() const
{
    requireOpen();
    return d->columnCount;
}

QString Recordset::fieldName(int index) const
{
    requireOpen();
    if (index < 0 || index >= d->columnCount)
        itemNotFound(QString::number(index), d->source);
    return d->names[index];
}

int Recordset::fieldIndex(const QString& name) const
{
    requireOpen();
    return d->find(name);
}

QVariant Recordset::value(int index) const
{
    requireOpen();
    // The column is checked before the row, so a bad index reports ErrItemNotFound even when there
    // is no current record.
    if (index < 0 || index >= d->columnCount)
        itemNotFound(QString::number(index), d->source);
    requireCurrent();
    // m_rows turns the visible position into a row of the Data, so a filtered recordset reads the
    // right cells.
    return d->cell(m_rows[size_t(m_pos)], index);
}

int Recordset::requireField(const QString& name) const
{
    // fieldIndex checks that the recordset is open before d is used, so a closed recordset reports
    // ErrNotOpen.
    const int index = fieldIndex(name);
    if (index < 0)
        itemNotFound(name, d->source);
    return index;
}

QVariant Recordset::value(const QString& name) const { return value(requireField(name)); }

FieldOrigin Recordset::fieldOrigin(int index) const
{
    requireOpen();
    if (index < 0 || index >= d->columnCount)
        itemNotFound(QString::number(index), d->source);
    return {d->source, d->tables[index], d->origins[index], d->names[index], d->keys[size_t(index)], {}};
}

FieldOrigin Recordset::valueOrigin(int index) const
{
    FieldOrigin origin = fieldOrigin(index);
    requireCurrent();
    // A computed column has no table, so its row key stays empty.
    if (!origin.table.isEmpty())
        origin.row = d->rowKey(m_rows[size_t(m_pos)], index);
    return origin;
}

qint32 Recordset::int32(int index) const
{
    // The origin is passed as a function, so the row key is built only if convertNamingFailure
    // calls it.
    return convertNamingFailure(toInt32, value(index), [&] { return valueOrigin(index); });
}

std::optional<qint32> Recordset::int32OrNull(int index) const
{
    // Null is checked first, so it gives nullopt instead of reaching the conversion.
    return value(index).isNull() ? std::nullopt : std::optional<qint32>(int32(index));
}

qint16 Recordset::int16(const QString& name) const
{
    const int index = requireField(name);
    return convertNamingFailure(toInt16, value(index), [&] { return valueOrigin(index); });
}

quint8 Recordset::byte(const QString& name) const
{
    const int index = requireField(name);
    return convertNamingFailure(toByte, value(index), [&] { return valueOrigin(index); });
}

void Recordset::setFilter(const QString& filter)
{
    requireOpen();
    // Blank text clears the filter here, because the parser would reject it.
    if (filter.trimmed().isEmpty()) {
        m_filter.clear();
        showAllRows();
        return;
    }
    // Parsing may throw ErrBadFilter. m_rows and m_filter change only after every column resolves,
    // so a failed filter leaves the previous one in place.
    const RecordFilter parsed(filter);
    std::vector<int> columns;
    for (const auto& condition : parsed.conditions()) {
        // Resolving through find means "Table.Column" aliases work, and a name that several
        // columns share uses the first of them.
        const int column = d->find(condition.column);
        if (column < 0)
            throw DbError(ErrBadFilter, QStringLiteral("El filtro \"%1\" no es válido: no hay ninguna columna \"%2\".")
                                            .arg(filter, condition.column));
        columns.push_back(column);
    }
    // Each filter applies to all rows of the Data, not to the rows of the previous filter, and the
    // position goes back to the first match.
    m_rows = d->filterRows(parsed, columns);
    m_pos = 0;
    m_filter = filter;
}

QString Recordset::filter() const { return m_filter; }

} // namespace plat::db
