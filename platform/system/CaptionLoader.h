#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace plat::sys {

class StringTable;

// Gives a window and its controls their texts from a string table.
// Windows carry the id of their caption in a dynamic property "Tag"; menus
// and menu commands carry it as their own text; a tab carries it as its tab
// data; a list header item as its Qt::UserRole data; a toolbar button as its
// tool tip. Anything that does not name a known id keeps its designed text.
void loadCaptions(QWidget* form, const StringTable& table);

// A whole number, nothing else but blanks around it ("12", " 12 ").
std::optional<int> strictId(const QString& text);
// The number a text begins with, rounded; 0 when it begins with none
// ("334a" gives 334, "a" gives 0).
int leadingNumber(const QString& text);

} // namespace plat::sys
