/*
 * Replaces the designed texts of a window and its controls with texts from a StringTable, reading
 * each control's id from a property, its data or its own text. strictId accepts only a text that
 * is a whole number; leadingNumber, used for buttons, group boxes and tool tips, takes the number
 * a text starts with. A control changes only when its id parses and the table holds it.
 */
#include "system/CaptionLoader.h"
#include "system/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>

namespace plat::sys {

std::optional<int> strictId(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // toInt fails on anything but a whole number in int range, so "12a" and "1.5" give no id.
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

int leadingNumber(const QString& text)
{
    // Blanks are skipped, as the conversion that reads a number off the
    // start of a text does; the number ends at the first other character.
    QString digits;
    bool seenPoint = false;
    // Blanks anywhere are dropped, so "1 2x" reads "12"; a minus is kept only as the first
    // character.
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.isDigit() || (c == QLatin1Char('-') && digits.isEmpty())) {
            digits += c;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    // A text with no number leaves digits empty or just "-", which fails to convert and gives 0; "
    // 12.6x" reads 12.6 and rounds to 13.
    const double value = digits.toDouble(&ok);
    if (!ok)
        return 0;
    return int(std::nearbyint(value));
}

namespace {

void setStrict(const StringTable& table, const QString& idText, const std::function<void(const QString&)>& set)
{
    // set runs only when the id parses and the table holds it; otherwise the designed text stays.
    if (auto id = strictId(idText))
        if (auto text = table.text(*id))
            set(*text);
}

void setLeading(const StringTable& table, const QString& idText, const std::function<void(const QString&)>& set)
{
    const int id = leadingNumber(idText);
    // Ids of 0 or below are ignored, which covers every text without a leading number.
    if (id > 0)
        if (auto text = table.text(id))
            set(*text);
}

QString tagOf(const QObject* o) { return o->property("Tag").toString(); }

} // namespace

void loadCaptions(QWidget* form, const StringTable& table)
{
    if (!form)
        return;
    // findChildren returns only the form's descendants, so the form's own title is set here.
    setStrict(table, tagOf(form), [form](const QString& t) { form->setWindowTitle(t); });

    // Menus and their commands keep the id in their own text.
    for (QMenu* menu : form->findChildren<QMenu*>())
        setStrict(table, menu->title(), [menu](const QString& t) { menu->setTitle(t); });
    for (QAction* action : form->findChildren<QAction*>()) {
        // A command that opens a submenu shows that menu's title, already replaced by the loop
        // above, so its text is not read again as an id.
        if (action->isSeparator() || action->menu())
            continue;
        setStrict(table, action->text(), [action](const QString& t) { action->setText(t); });
    }

    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            setStrict(table, tagOf(label), [label](const QString& t) { label->setText(t); });
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                setStrict(table, tabs->tabData(i).toString(), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
            for (QAction* a : bar->actions())
                setStrict(table, a->toolTip(), [a](const QString& t) { a->setToolTip(t); });
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* header = tree->headerItem();
            for (int c = 0; header && c < header->columnCount(); ++c)
                setStrict(table, header->data(c, Qt::UserRole).toString(),
                          [header, c](const QString& t) { header->setText(c, t); });
        } else {
            // Buttons, frames, check and option boxes take a caption; other
            // controls only a tool tip.
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                setLeading(table, tagOf(w), [button](const QString& t) { button->setText(t); });
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                setLeading(table, tagOf(w), [group](const QString& t) { group->setTitle(t); });
        }
        // Every widget but these four, buttons and group boxes included, may also name an id at
        // the start of its tool tip.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QTabBar*>(w) && !qobject_cast<QToolBar*>(w)
            && !qobject_cast<QTreeWidget*>(w))
            setLeading(table, w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    }
}

} // namespace plat::sys
