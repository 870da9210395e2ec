/*
 * Keeps one override cursor for any nesting of Hourglass objects plus the setBusy flag: apply
 * compares the wanted state with whether an override is shown and pushes or restores at most once.
 */
#include "system/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace plat::sys {

namespace {
int& depth()
{
    static int d = 0;
    return d;
}
bool& explicitBusy()
{
    static bool b = false;
    return b;
}
void apply()
{
    // A program without windows (the registration tool) shows no pointer.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    bool busy = depth() > 0 || explicitBusy();
    bool shown = QGuiApplication::overrideCursor() != nullptr;
    if (busy && !shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (!busy && shown)
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

Hourglass::Hourglass()
{
    ++depth();
    apply();
}

Hourglass::~Hourglass()
{
    --depth();
    apply();
}

void setBusy(bool busy)
{
    explicitBusy() = busy;
    apply();
}

// Same test as apply, without the check for a windowed application.
bool isBusy() { return depth() > 0 || explicitBusy(); }

} // namespace plat::sys
