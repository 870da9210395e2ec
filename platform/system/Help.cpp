#include "system/Help.h"
#include "system/ProgramFolder.h"
#include "system/files/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace plat::sys {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
Help::Viewer& viewer()
{
    static Help::Viewer v;
    return v;
}

// Reads the help's pages and images only as regular files of their own: a
// pipe in their place would hold the program up. A page that cannot be
// read shows why, naming it.
class HelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        QByteArray bytes;
        if (const FileError error = readRegularFile(url.toLocalFile(), bytes, Links::Refuse)) {
            // Empty, not nothing: given nothing, the document reads the file itself.
            if (type != QTextDocument::HtmlResource)
                return QByteArray("");
            return QStringLiteral("<p>%1</p>").arg(error.message.toHtmlEscaped());
        }
        return bytes;
    }
};

void display(int context, const QString& page)
{
    if (viewer()) {
        viewer()(context, page);
        return;
    }
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new HelpBrowser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenLinks(true);
        window->resize(720, 560);
    }
    if (!page.isEmpty()) {
        window->setSearchPaths({QFileInfo(page).absolutePath()});
        window->setSource(QUrl::fromLocalFile(page));
    }
    window->setWindowTitle(window->documentTitle().isEmpty() ? QStringLiteral("Ayuda") : window->documentTitle());
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void Help::setHelpFolder(const QString& f) { folder() = f; }
QString Help::helpFolder()
{
    return folder().isEmpty() ? inProgramFolder(QStringLiteral("ayuda")) : folder();
}

QString Help::pageFor(int context)
{
    const QDir dir(helpFolder());
    const QString page = dir.filePath(QStringLiteral("%1.html").arg(context));
    if (context > 0 && QFileInfo::exists(page))
        return page;
    const QString index = dir.filePath(QStringLiteral("index.html"));
    return QFileInfo::exists(index) ? index : QString();
}

void Help::show(int context) { display(context, pageFor(context)); }
void Help::showContents() { display(-1, pageFor(0)); }
void Help::setViewer(Viewer v) { viewer() = std::move(v); }

namespace {
// Sees the F1 that no control of the window used: key presses travel up
// from the focused control to the window.
class TeclaAyuda : public QObject {
public:
    TeclaAyuda(QWidget* window, int context) : QObject(window), m_context(context) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            Help::show(m_context);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_context;
};
} // namespace

void Help::attach(QWidget* window, int context)
{
    window->installEventFilter(new TeclaAyuda(window, context));
}

} // namespace plat::sys
