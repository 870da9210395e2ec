#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace plat::sys {

// The program's help: HTML pages in the folder "ayuda" of the program folder
// (another folder when one is set), one page a help context
// ("<context>.html") and "index.html" for the contents.
class Help {
public:
    static void setHelpFolder(const QString& folder);
    static QString helpFolder();
    // The page for a context, or the contents page when there is none.
    static QString pageFor(int context);
    static void show(int context);
    static void showContents();
    // F1 anywhere in the window opens the page of its help context.
    static void attach(QWidget* window, int context);

    // For tests: receives what would be shown (the context, or -1 for contents).
    using Viewer = std::function<void(int context, const QString& page)>;
    static void setViewer(Viewer viewer);
};

} // namespace plat::sys
