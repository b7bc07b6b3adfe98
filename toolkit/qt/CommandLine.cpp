// The command line, read before the platform starts: --help and --version must work without a
// display, and a mistake must not open a window.
#include "Glue.h"

#include "../Dialog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

// Options the platform takes for itself when it starts (QGuiApplication and the X11 plugin);
// a session manager restarts a program with -session, for one. Hidden from the usage.
struct PlatformOption {
    const char* name;
    bool takesValue;
};
constexpr PlatformOption kPlatformOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
};

void Print(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

} // namespace

int AfxParseCommandLine(int argc, char** argv, const CResourceSet& resources)
{
    CWinApp* app = AfxGetApp();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        args << QString();

    QCommandLineParser parser;
    // Single-dash words are the platform's options ("-platform offscreen"), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (app && app->m_pszDescription)
        parser.setApplicationDescription(QString::fromUtf8(app->m_pszDescription));
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    parser.addOption(help);
    parser.addOption(version);
    std::vector<QCommandLineOption> own;
    if (app) {
        for (const CommandLineOption& o : app->m_commandLineOptions) {
            own.emplace_back(QString::fromUtf8(o.name), QString::fromUtf8(o.description),
                             o.valueName ? QString::fromUtf8(o.valueName) : QString());
            parser.addOption(own.back());
        }
    }
    for (const PlatformOption& o : kPlatformOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.takesValue)
            option.setValueName("value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const bool parsed = parser.parse(args);
    const QString program = QFileInfo(args.first()).fileName();
    // The usage names the program as it was started. The parser takes that name from the
    // application object, which does not exist yet (making one would start the layer's
    // application hooks), and puts a stand-in there instead.
    auto usage = [&] {
        QString text = parser.helpText();
        if (!QCoreApplication::instance()) {
            const qsizetype from = text.indexOf(' ') + 1;
            const qsizetype to = text.indexOf(' ', from);
            if (text.startsWith("Usage: ") && to > from)
                text.replace(from, to - from, args.first());
        }
        return text;
    };
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error =
            parsed ? "Unexpected argument '" + parser.positionalArguments().first() + "'." : parser.errorText();
        Print(stderr, program + ": " + error + "\n" + usage());
        return 2;
    }
    if (parser.isSet(help)) {
        Print(stdout, usage());
        return 0;
    }
    if (parser.isSet(version)) {
        const char* name = resources.version.internalName ? resources.version.internalName : "";
        const char* number = resources.version.productVersion ? resources.version.productVersion : "";
        Print(stdout, QString::fromLatin1(name) + " " + QString::fromLatin1(number) + "\n");
        return 0;
    }
    if (app) {
        for (const QCommandLineOption& o : own) {
            const QString name = o.names().first();
            if (parser.isSet(name))
                app->SetOption(
                    name.toUtf8().constData(),
                    CString(o.valueName().isEmpty() ? std::string() : parser.value(name).toLocal8Bit().toStdString()));
        }
    }
    return -1;
}
