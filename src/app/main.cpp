#include "app/commands/Batch.h"
#include "app/commands/CommandLine.h"
#include "widgets/main/Startup.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    const kz::CommandLine commandLine = kz::parseCommandLine(argc, argv);
    if (const int status = kz::answerWithoutWindows(commandLine); status >= 0)
        return status;
    // The windowless commands need no display: their application object never looks for one.
    if (kz::runsWithoutWindows(commandLine)) {
        // The field reports draw their pictures, and drawing text needs the GUI application: on the
        // offscreen platform, which needs no display either.
        if (commandLine.has(QStringLiteral("--reports"))) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Without a session's runtime folder the platform would make one and warn on stderr,
            // which the batch keeps for its own messages: a private one for this run.
            QTemporaryDir runtime;
            if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
            QGuiApplication app(argc, argv);
            return kz::runWindowlessCommand(commandLine);
        }
        QCoreApplication app(argc, argv);
        return kz::runWindowlessCommand(commandLine);
    }
    // The toolkit's file dialogs write dates in the system locale's time format: Russian, as every
    // other text, whatever the system's language. An LC_ALL would override it; what it says for the
    // other categories stays, as their default.
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LANG", qgetenv("LC_ALL"));
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    return kz::runProgram(app, commandLine.value(QStringLiteral("--data")));
}
