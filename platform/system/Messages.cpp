#include "system/Messages.h"
#include "system/files/RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace plat::sys {

namespace {

// The extensions a Qt filter names ("Documentos PDF (*.pdf)" gives "pdf");
// none for one that takes any name.
QStringList filterExtensions(const QString& qtFilter)
{
    const qsizetype open = qtFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = qtFilter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? qtFilter.mid(open + 1, close - open - 1) : qtFilter;
    QStringList extensions;
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QLatin1String("*.")))
            return {};
        const QString extension = pattern.mid(2);
        if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
            return {};
        extensions << extension;
    }
    return extensions;
}

// A path whose file name ends in none of the extensions gets the first of them.
QString withExtension(const QString& path, const QStringList& extensions)
{
    const QString name = QFileInfo(path).fileName();
    if (extensions.isEmpty() || name.isEmpty())
        return path;
    for (const QString& extension : extensions)
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return path;
    return path + QLatin1Char('.') + extensions.first();
}

QString& defaultTitle()
{
    static QString title;
    return title;
}

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

// The save dialog: a name typed without one of the chosen filter's
// extensions gets the first of them before anything else, so that the
// question whether to replace a file asks about the file that will be
// written. It is always this dialog, never the desktop's own, which would
// ask about the name as typed.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const FileDialogRecord& r)
        : QFileDialog(parent, r.title, r.folder, toQtFilter(r.filter)), m_askToReplace(r.askToReplace)
    {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setOptions(DontUseNativeDialog | DontConfirmOverwrite);
        if (!r.fileName.isEmpty())
            selectFile(r.fileName);
    }

    // Enter in the name box accepts twice (the box, then the default
    // button): the two are taken as one, once they are both in.
    void accept() override
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            acceptTyped();
        });
    }

private:
    void acceptTyped()
    {
        const QStringList files = selectedFiles();
        if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();   // into a folder, or nothing typed
            return;
        }
        const QString file = withExtension(files.first(), filterExtensions(selectedNameFilter()));
        // What cannot be replaced by a file (a pipe, a device, a folder,
        // also where a link leads) is refused before anything is asked, as
        // the writer refuses it; the dialog stays for another name.
        if (m_askToReplace) {
            if (const FileError refused = checkRegularName(file, FileAction::Write, Links::Follow)) {
                QMessageBox box(QMessageBox::Critical, windowTitle(), refused.message, QMessageBox::Ok, this);
                box.setTextFormat(Qt::PlainText);
                box.exec();
                return;
            }
        }
        if (m_askToReplace && QFileInfo::exists(file)) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            QStringLiteral("El archivo '%1' ya existe.\n¿Desea reemplazarlo?")
                                .arg(QDir::toNativeSeparators(file)),
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setTextFormat(Qt::PlainText);
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() != QMessageBox::Yes)
                return;
        }
        m_chosen = file;
        QDialog::accept();
    }

public:
    // The file accepted, with its extension.
    const QString& chosen() const { return m_chosen; }

private:
    bool m_pending = false;
    bool m_askToReplace;
    QString m_chosen;
};

// Shows real dialogs.
class DialogResponder : public Responder {
public:
    int message(const MessageRecord& m) override
    {
        QMessageBox box(activeParent());
        box.setWindowTitle(m.title);
        // A message may name what a file from outside holds (a table, a
        // trigger): it shows as written, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(m.text);
        switch (m.icon()) {
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Question: box.setIcon(QMessageBox::Question); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton button; int result; };
        std::vector<B> buttons;
        switch (m.buttons()) {
        case OkCancel: buttons = {{QMessageBox::Ok, ResOk}, {QMessageBox::Cancel, ResCancel}}; break;
        case AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, ResAbort}, {QMessageBox::Retry, ResRetry}, {QMessageBox::Ignore, ResIgnore}};
            break;
        case YesNoCancel:
            buttons = {{QMessageBox::Yes, ResYes}, {QMessageBox::No, ResNo}, {QMessageBox::Cancel, ResCancel}};
            break;
        case YesNo: buttons = {{QMessageBox::Yes, ResYes}, {QMessageBox::No, ResNo}}; break;
        case RetryCancel: buttons = {{QMessageBox::Retry, ResRetry}, {QMessageBox::Cancel, ResCancel}}; break;
        default: buttons = {{QMessageBox::Ok, ResOk}}; break;
        }
        for (const B& b : buttons)
            box.addButton(b.button);
        size_t def = (m.style & DefaultButton3) ? 2 : (m.style & DefaultButton2) ? 1 : 0;
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].button);
        box.exec();
        auto clicked = box.standardButton(box.clickedButton());
        for (const B& b : buttons)
            if (b.button == clicked)
                return b.result;
        // Closed with Escape or the close box: the cancelling answer.
        return buttons.size() == 1 ? ResOk : (m.buttons() == YesNo ? ResNo : ResCancel);
    }

    std::optional<QString> input(const InputRecord& r) override
    {
        bool ok = false;
        QString text = QInputDialog::getText(activeParent(), r.title, r.prompt,
                                             r.masked ? QLineEdit::Password : QLineEdit::Normal,
                                             r.defaultText, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    std::optional<QString> file(const FileDialogRecord& r) override
    {
        QString path;
        QString start = r.fileName.isEmpty() ? r.folder : r.folder + QLatin1Char('/') + r.fileName;
        switch (r.kind) {
        case FileDialogRecord::Open:
            path = QFileDialog::getOpenFileName(activeParent(), r.title, start, toQtFilter(r.filter));
            break;
        case FileDialogRecord::Save: {
            SaveDialog dialog(activeParent(), r);
            if (dialog.exec() == QDialog::Accepted)
                path = dialog.chosen();
            break;
        }
        case FileDialogRecord::Folder:
            path = QFileDialog::getExistingDirectory(activeParent(), r.title, r.folder);
            break;
        }
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    void beep() override { QApplication::beep(); }
};

Responder*& current()
{
    static DialogResponder dialogs;
    static Responder* responder = &dialogs;
    return responder;
}

QString titleOr(const QString& title)
{
    if (!title.isEmpty())
        return title;
    if (!defaultTitle().isEmpty())
        return defaultTitle();
    return QCoreApplication::applicationName();
}

} // namespace

int ScriptedResponder::message(const MessageRecord& m)
{
    messages.push_back(m);
    if (onMessage)
        onMessage(m);
    if (!messageAnswers.empty()) {
        int r = messageAnswers.front();
        messageAnswers.pop_front();
        return r;
    }
    int b = m.buttons();
    if (b == YesNo || b == YesNoCancel)
        return ResYes;
    if (b == AbortRetryIgnore)
        return ResAbort;
    if (b == RetryCancel)
        return ResRetry;
    return ResOk;
}

std::optional<QString> ScriptedResponder::input(const InputRecord& r)
{
    inputs.push_back(r);
    if (inputAnswers.empty())
        return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<QString> ScriptedResponder::file(const FileDialogRecord& r)
{
    files.push_back(r);
    if (onFile)
        onFile(r);
    if (fileAnswers.empty())
        return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    // A save dialog, with its first filter chosen, gives a name with its extension.
    if (a && r.kind == FileDialogRecord::Save)
        a = withExtension(*a, filterExtensions(toQtFilter(r.filter).section(QStringLiteral(";;"), 0, 0)));
    return a;
}

QStringList ScriptedResponder::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

ResponderGuard::ResponderGuard(Responder* r) : m_previous(current()) { current() = r; }
ResponderGuard::~ResponderGuard() { current() = m_previous; }

QString errorNumberText(int number)
{
    return number == SinNumero ? QString() : QLatin1Char(' ') + QString::number(number);
}

int msgBox(const QString& text, int style, const QString& title)
{
    return current()->message(MessageRecord{text, style, titleOr(title)});
}

std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                const QString& defaultText, bool masked)
{
    return current()->input(InputRecord{prompt, titleOr(title), defaultText, masked});
}

std::optional<QString> openFileDialog(const QString& title, const QString& folder,
                                      const QString& filter, const QString& fileName)
{
    return current()->file({FileDialogRecord::Open, title, folder, fileName, filter});
}

std::optional<QString> saveFileDialog(const QString& title, const QString& folder,
                                      const QString& filter, const QString& fileName, bool askToReplace)
{
    return current()->file({FileDialogRecord::Save, title, folder, fileName, filter, askToReplace});
}

std::optional<QString> folderDialog(const QString& title, const QString& folder)
{
    return current()->file({FileDialogRecord::Folder, title, folder, {}, {}});
}

void beep() { current()->beep(); }

void setDefaultTitle(const QString& title) { defaultTitle() = title; }

QString toQtFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its patterns, as most do, is
        // shown as it is: Qt reads the patterns from its last parentheses.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        filters << (parts[i].trimmed().endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace plat::sys
