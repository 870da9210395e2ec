#pragma once
// Lays a template's rows out into pages.

#include "report/Document.h"
#include "report/ReportData.h"
#include "report/Template.h"

#include <QString>

#include <map>

namespace plat::report {

struct LayoutInput {
    const Template* report = nullptr;
    const Table* main = nullptr;
    const std::map<QString, Table>* linked = nullptr;  // by source name in lower case
    std::map<QString, QString> parameters;              // by name in lower case: the defaults, then the formulas
    const SortKey* sort = nullptr;                      // after the group keys; none keeps the rows' order
    bool descending = false;
    QString title;
};

// Checks that every column the template names is in its source, then lays
// the report out. Throws ReportError UnknownColumn.
Document layOut(const LayoutInput& input);

// The horizontal room a text keeps from its box's edges.
inline constexpr int TextPadding = 40;

} // namespace plat::report
