/*
 * Turns a command line into a LaunchArguments: the action (open the window, help, version or
 * refuse) and the absolute paths of the photos. One parser description, set up by describe(),
 * serves both parseLaunchArguments and launchHelpText, so the help always lists the options the
 * parser accepts.
 */
#include "platform/launch_arguments.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>
#include <algorithm>

namespace hueloom::app {

namespace {

// The name under which the photos appear in the help's usage line.
const QString kFilesArgument = QStringLiteral("PHOTO");
const QString kProgramName = QStringLiteral("hueloom");

// Options QGuiApplication takes for itself (and removes) when it starts; met
// before that, they are no reason to refuse the command line.
bool isQtOption(const QString& name) {
    static const QStringList names = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("reverse"), QStringLiteral("session"),
        QStringLiteral("display"), QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("visual"),
        QStringLiteral("geometry"), QStringLiteral("qmljsdebugger"), QStringLiteral("nograb"),
        QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("style"), QStringLiteral("stylesheet")};
    // Only the text before the first '=' is compared, so an option named "style=Basic" still
    // counts as Qt's "style".
    return names.contains(name.section(QLatin1Char('='), 0, 0));
}

// Built afresh for each parser, giving parsing and help the same short and long names.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
};

void describe(QCommandLineParser& parser, const Options& options) {
    // "-platform" is Qt's option, not -p -l -a …
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Hueloom, the paint mixing assistant: open a reference photo, point at a spot and get\n"
                       "recipes of your own paints for that colour. A photo given here opens in the window;\n"
                       "when Hueloom is already running, the running window opens it."));
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addPositionalArgument(kFilesArgument, QStringLiteral("Photos to open (the first one is shown)."),
                                 QStringLiteral("[PHOTO...]"));
}

QString absolutePath(const QString& argument, const QDir& workingFolder) {
    const QUrl url(argument);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    return QDir::cleanPath(workingFolder.absoluteFilePath(path));
}

}  // namespace

LaunchArguments parseLaunchArguments(const QStringList& arguments, const QString& workingFolder) {
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    const bool parsed = parser.parse(arguments);

    LaunchArguments launch;
    // Checked in order: help, then version, then refusal, so help or version answers even a
    // command line that would be refused.
    if (parser.isSet(options.help)) {
        launch.action = LaunchArguments::Action::showHelp;
    } else if (parser.isSet(options.version)) {
        launch.action = LaunchArguments::Action::showVersion;
    } else if (const QStringList unknown = parser.unknownOptionNames();
               !parsed && (unknown.isEmpty() || !std::all_of(unknown.cbegin(), unknown.cend(), isQtOption))) {
        // Refused when parsing failed and either no unknown option explains it or one of them is
        // not Qt's. For {"hueloom", "-reverse", "a.png"} the only unknown name is "reverse", a Qt
        // option, so a.png is opened.
        launch.action = LaunchArguments::Action::refuse;
        launch.error = parser.errorText();
    } else {
        const QDir folder(workingFolder);
        for (const QString& argument : parser.positionalArguments()) {
            // An empty argument names no file, so it is skipped instead of being resolved against
            // the folder.
            if (argument.isEmpty()) continue;
            launch.files.append(absolutePath(argument, folder));
        }
    }
    return launch;
}

QString launchHelpText() {
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // The parser names the running executable, or a placeholder before the
    // application has started; the help names the installed command.
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const qsizetype programEnd = text.indexOf(QLatin1Char(' '), usage.size());
    // For "Usage: /opt/bin/hueloom [options]" the search starts past "Usage: " and finds the space
    // after the path, which is swapped for "hueloom"; with no such space or prefix the text is
    // left as is.
    if (text.startsWith(usage) && programEnd > 0) text.replace(usage.size(), programEnd - usage.size(), kProgramName);
    return text;
}

}  // namespace hueloom::app
