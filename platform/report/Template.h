#pragma once
// A report template: what a report prints and where, read from a JSON file.
// Sizes and positions are twips (1/1440 inch); positions inside a band are
// relative to the band's top left corner at the left margin. A template
// names only statements over the report database and its own settings: it
// runs no code and names no file.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace plat::report {

struct FontSpec {
    QString family;
    double points = 10;
    bool bold = false;
};

enum class Align { Left, Center, Right };

struct Element {
    enum class Type { Field, Text, Parameter, PageNumber, Line, Box, Columns };
    Type type = Type::Text;
    int x = 0, y = 0, w = 0, h = 0;
    int x2 = 0, y2 = 0;  // end of a line
    QString field;       // Field: a column; Columns: a column name with '#' for the digits of the number
    QString text;        // Text: the literal; PageNumber: the format, with {page} and {pages}
    QString parameter;   // Parameter: its name
    QString source;      // the linked source whose first row gives the value, instead of the band's row
    QString font;        // a name of Template::fonts
    Align align = Align::Left;
    bool grow = false;   // a text of any length: its box grows to hold its lines, the band with it
    int border = 0;      // width of the frame around the box (Line, Box: of the line); 0 none
    bool repeat = true;  // false: left empty where its row is repeated at the top of a page it runs onto
                         // (a text that goes on below it there, as an observation or a grade's description);
                         // true: it identifies the row (a name)
    int first = 1;       // Columns: number of the first column
    int count = 0;       // Columns: how many columns
    int step = 0;        // Columns: distance from one column's x to the next

    // The columns a Field or Columns element reads, in order.
    QStringList fields() const;
};

// A horizontal strip of the page. With a source, it prints once for each
// row of that linked source that belongs to the current row; those rows
// that follow one another with the same values of keepTogether are kept on
// one page (a pupil's line and the lines under it). Its heading prints
// above it (above its rows) and again at the top of every page it runs
// onto; a band that keeps with the previous one (with its rows, together)
// goes with at least the last line of the band before it.
struct Band {
    int height = 0;
    QString source;
    QStringList keepTogether;
    std::vector<Element> elements;
    std::vector<Band> heading;     // bands of the main row, without a source
    bool keepWithPrevious = false;
};

// Rows with the same values of the keys form one group; the group's header
// prints before its first row and its footer after its last.
struct Group {
    QStringList keys;
    bool pageBreak = false;    // each group starts on a page of its own
    bool repeatHeader = false; // the header prints again on a page the group runs onto
    std::vector<Band> header;
    std::vector<Band> footer;
};

// A statement whose rows follow the main rows: those rows of it whose link
// columns equal the current main row's columns of the same names.
struct LinkedSource {
    QString name;
    QString sql;
    QStringList link;
};

// A named order that the runner can ask for ("+{@Alumno}").
struct SortKey {
    QString field;
    bool numeric = false;  // compares the values as numbers ("10" after "9")
};

struct Template {
    QString name;
    bool landscape = false;
    int pageWidth = 0, pageHeight = 0;   // as printed, after the orientation
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    std::map<QString, FontSpec> fonts;
    std::map<QString, QString> parameters;      // by name in lower case: default value
    QString mainSql;
    std::map<QString, LinkedSource> linked;     // by name in lower case
    std::map<QString, SortKey> sortKeys;        // by name in lower case
    std::vector<Group> groups;
    std::vector<Band> reportHeader, pageHeader, detail, pageFooter, reportFooter;

    const LinkedSource* linkedSource(const QString& name) const;
    const SortKey* sortKey(const QString& name) const;
    bool hasParameter(const QString& name) const;
};

// Reads the template file at path. Throws ReportError (TemplateUnreadable,
// TemplateInvalid) naming what is wrong.
Template readTemplate(const QString& path);
Template parseTemplate(const QByteArray& json, const QString& name);

} // namespace plat::report
