// regsvr32 [/u] [/s] <library>
//
// Registers a server library (runs its DllRegisterServer), or unregisters it
// with /u (DllUnregisterServer). Options may come before or after the library
// and are read without regard to case, with '/' or '-'. Without /s the result
// is shown in a message box; with /s nothing is shown and failures go to
// standard error only.
//
// Exit codes: 0 success, 1 wrong arguments, 3 the library cannot be loaded,
// 4 it lacks the export, 5 the export reported failure.

#include "com/Registration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

enum ExitCode { ExitOk = 0, ExitArguments = 1, ExitLoad = 3, ExitEntryPoint = 4, ExitServer = 5 };

struct Options {
    bool unregister = false;
    bool silent = false;
    QStringList libraries;
};

bool isOption(const QString& arg, char letter)
{
    return arg.size() == 2 && (arg[0] == QLatin1Char('/') || arg[0] == QLatin1Char('-')) &&
           arg[1].toLower() == QLatin1Char(letter);
}

Options parse(const QStringList& args)
{
    Options o;
    for (const QString& arg : args) {
        if (isOption(arg, 'u'))
            o.unregister = true;
        else if (isOption(arg, 's'))
            o.silent = true;
        else
            o.libraries << arg; // an absolute path also starts with '/'
    }
    return o;
}

// Whether to run silently must be known before the application object exists.
bool silentRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (isOption(QString::fromLocal8Bit(argv[i]), 's'))
            return true;
    return false;
}

int exitCodeOf(plat::com::RegistrationResult::Status status)
{
    using Status = plat::com::RegistrationResult::Status;
    switch (status) {
    case Status::Ok:
        return ExitOk;
    case Status::LoadFailed:
        return ExitLoad;
    case Status::EntryPointMissing:
        return ExitEntryPoint;
    case Status::ServerFailed:
        return ExitServer;
    }
    return ExitServer;
}

void report(const Options& options, bool failed, const QString& text)
{
    if (options.silent) {
        if (failed)
            std::fprintf(stderr, "regsvr32: %s\n", qPrintable(text));
        return;
    }
    const QString title = QStringLiteral("regsvr32");
    if (failed)
        QMessageBox::critical(nullptr, title, text);
    else
        QMessageBox::information(nullptr, title, text);
}

} // namespace

int main(int argc, char** argv)
{
    // A silent run needs no display at all.
    std::unique_ptr<QCoreApplication> app;
    if (silentRequested(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    const Options options = parse(QCoreApplication::arguments().mid(1));

    if (options.libraries.size() != 1) {
        report(options, true, QStringLiteral("Usage: regsvr32 [/u] [/s] <library>"));
        return ExitArguments;
    }
    const QString& library = options.libraries.first();
    const auto result =
        options.unregister ? plat::com::unregisterLibrary(library) : plat::com::registerLibrary(library);
    report(options, !result.ok(), result.message);
    return exitCodeOf(result.status);
}
