#pragma once
// One service for every message box, input box, file dialog and beep, so
// tests can answer them from a script and no test ever blocks on a box.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace plat::sys {

// Buttons and icons, combined by addition as the callers compose them.
enum MsgStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum MsgResult : int { ResOk = 1, ResCancel = 2, ResAbort = 3, ResRetry = 4, ResIgnore = 5, ResYes = 6, ResNo = 7 };

struct MessageRecord {
    QString text;
    int style = OkOnly;
    QString title;
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
};

struct InputRecord {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;
};

struct FileDialogRecord {
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    // A save dialog asks before a file that exists is chosen, unless the
    // caller asks that question itself. It asks about, and gives, the name
    // with the chosen filter's extension where it was typed without one.
    // What no file may replace (checkRegularName with links followed) it
    // refuses instead, and stays open.
    bool askToReplace = true;
};

// Answers what the program asks. The default one shows real dialogs.
class Responder {
public:
    virtual ~Responder() = default;
    virtual int message(const MessageRecord& m) = 0;
    virtual std::optional<QString> input(const InputRecord& r) = 0;
    virtual std::optional<QString> file(const FileDialogRecord& r) = 0;
    virtual void beep() {}
};

// For tests: records every question and answers from queues set beforehand.
// A message with no queued answer gets the first button (OK or Yes); an
// input or file dialog with no queued answer is cancelled.
class ScriptedResponder : public Responder {
public:
    int message(const MessageRecord& m) override;
    std::optional<QString> input(const InputRecord& r) override;
    std::optional<QString> file(const FileDialogRecord& r) override;
    void beep() override { ++beeps; }

    void answerMessage(int result) { messageAnswers.push_back(result); }
    void answerInput(std::optional<QString> text) { inputAnswers.push_back(std::move(text)); }
    void answerFile(std::optional<QString> path) { fileAnswers.push_back(std::move(path)); }
    // Runs when a message is shown, before it is answered (e.g. to check state).
    std::function<void(const MessageRecord&)> onMessage;
    // Runs when a file dialog is shown, before it is answered.
    std::function<void(const FileDialogRecord&)> onFile;

    std::vector<MessageRecord> messages;
    std::vector<InputRecord> inputs;
    std::vector<FileDialogRecord> files;
    int beeps = 0;
    std::deque<int> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;

    QStringList texts() const;
};

// Installs a responder for the lifetime of the guard (tests), restoring the
// previous one afterwards.
class ResponderGuard {
public:
    explicit ResponderGuard(Responder* r);
    ~ResponderGuard();

private:
    Responder* m_previous;
};

// The program's entry points.
int msgBox(const QString& text, int style = OkOnly, const QString& title = {});
std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                const QString& defaultText = {}, bool masked = false);
std::optional<QString> openFileDialog(const QString& title, const QString& folder,
                                      const QString& filter, const QString& fileName = {});
std::optional<QString> saveFileDialog(const QString& title, const QString& folder,
                                      const QString& filter, const QString& fileName = {},
                                      bool askToReplace = true);
std::optional<QString> folderDialog(const QString& title, const QString& folder);
void beep();

// The title a box gets when the caller gives none: the application's name.
void setDefaultTitle(const QString& title);

// The number of an error that carries none of its own (a settings file that
// cannot be written, say): its box shows no number.
inline constexpr int SinNumero = -1;
// An error's number as its box shows it after "Error": " 53", and nothing
// for SinNumero.
QString errorNumberText(int number);

// Converts "Description|*.mdb|Other|*.x" to a Qt file-dialog filter.
QString toQtFilter(const QString& pipeFilter);

} // namespace plat::sys
