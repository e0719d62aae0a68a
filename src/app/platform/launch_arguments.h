#pragma once
// What `hueloom` was asked to do on its command line: print its help or
// version, or open the window with photographs to show.
#include <QString>
#include <QStringList>

namespace hueloom::app {

struct LaunchArguments {
    enum class Action { openWindow, showHelp, showVersion, refuse };

    Action action = Action::openWindow;
    // Absolute paths, in the order given; `file://` addresses become paths, so
    // a running window in another folder can open them.
    QStringList files;
    // Why the command line was refused (Action::refuse), one line.
    QString error;
};

// Reads the arguments (the program's name first). `workingFolder` resolves
// relative paths. Options Qt takes for itself must already be removed, as
// QGuiApplication does; `--help` and `--version` are answered even among
// arguments that are otherwise refused, so they work before Qt has started.
LaunchArguments parseLaunchArguments(const QStringList& arguments, const QString& workingFolder);

// The text `hueloom --help` prints.
QString launchHelpText();

}  // namespace hueloom::app
