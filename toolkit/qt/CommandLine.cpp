// The command line, read before the platform starts: --help and --version must work without a
// display, and a mistake must not open a window.
#include "Glue.h"

#include "../Dialog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// The value last given to an option, as its bytes in argv, found by the rules the parser
// applied: "--name value", "--name=value", also with a single dash; "--" ends the options. The
// parser's own value is text, in which bytes that are no UTF-8 became U+FFFD: a folder named
// in Latin-1 would have become another folder. Called only on a line the parser accepted.
// An option that takes more values has them as the words after its own: the last given, all
// its values in order (fewer where the line ends before them).
std::optional<std::vector<std::string>> OptionBytes(int argc, char** argv, std::string_view name, int moreValues,
                                                    const std::set<std::string, std::less<>>& takingValues)
{
    std::optional<std::vector<std::string>> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg.size() < 2 || arg[0] != '-')
            continue;
        const std::string_view body = arg.substr(arg[1] == '-' ? 2 : 1);
        const std::size_t assign = body.find('=');
        const std::string_view option = body.substr(0, assign);
        if (!takingValues.count(option))
            continue;
        std::vector<std::string> given;
        if (assign != std::string_view::npos)
            given.emplace_back(body.substr(assign + 1));
        else if (i + 1 < argc)
            given.emplace_back(argv[++i]);
        if (option != name)
            continue;
        for (int more = 0; more < moreValues && i + 1 < argc; ++more)
            given.emplace_back(argv[++i]);
        value = std::move(given);
    }
    return value;
}

// A value name as the usage shows it: "<FROM> <TO> <FILE.pdf>" for "FROM TO FILE.pdf".
QString UsageValueName(const char* valueName)
{
    return QString::fromUtf8(valueName).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QStringLiteral("> <"));
}

} // namespace

int AfxParseCommandLine(int argc, char** argv, const CResourceSet& resources)
{
    CWinApp* app = AfxGetApp();
    QStringList args;
    // As text only for the parser's decisions and its messages; values are taken from argv.
    for (int i = 0; i < argc; ++i)
        args << AfxToScreen(argv[i]);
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
    if (app) {
        for (const CommandLineOption& o : app->m_commandLineOptions)
            parser.addOption(QCommandLineOption(QString::fromUtf8(o.name), QString::fromUtf8(o.description),
                                                o.valueName ? UsageValueName(o.valueName) : QString()));
    }
    for (const PlatformOption& o : kPlatformOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.takesValue)
            option.setValueName("value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // The usage is English like the options' descriptions, also where the platform has started
    // already (and made Qt's words, "Usage", Dutch).
    struct WithoutQtDutch {
        WithoutQtDutch()
        {
            if (g_qtDutch)
                QCoreApplication::removeTranslator(g_qtDutch);
        }
        ~WithoutQtDutch()
        {
            if (g_qtDutch)
                QCoreApplication::installTranslator(g_qtDutch);
        }
    } english;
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
    // The options' values as their bytes, found by the parser's rules.
    std::set<std::string, std::less<>> takingValues;
    if (app)
        for (const CommandLineOption& o : app->m_commandLineOptions)
            if (o.valueName)
                takingValues.insert(o.name);
    for (const PlatformOption& o : kPlatformOptions)
        if (o.takesValue)
            takingValues.insert(o.name);
    // The words an option's more values take, right after its own, are the only ones of the line
    // that are no option.
    QStringList expected;
    QString lacking;
    if (parsed && app) {
        for (const CommandLineOption& o : app->m_commandLineOptions) {
            if (o.moreValues <= 0 || !parser.isSet(QString::fromUtf8(o.name)))
                continue;
            const std::vector<std::string> values =
                OptionBytes(argc, argv, o.name, o.moreValues, takingValues).value_or(std::vector<std::string>{});
            for (std::size_t i = 1; i < values.size(); ++i)
                expected << AfxToScreen(values[i]);
            if (lacking.isEmpty() && values.size() < static_cast<std::size_t>(o.moreValues) + 1)
                lacking = "Option '" + QString::fromUtf8(o.name) + "' needs " + QString::number(o.moreValues + 1) +
                          " values: " + QString::fromUtf8(o.valueName) + ".";
        }
    }
    const QStringList positional = parser.positionalArguments();
    qsizetype stray = 0;
    while (stray < positional.size() && stray < expected.size() && positional[stray] == expected[stray])
        ++stray;
    if (!parsed || stray < positional.size() || !lacking.isEmpty()) {
        const QString error = !parsed                     ? parser.errorText()
                              : stray < positional.size() ? "Unexpected argument '" + positional[stray] + "'."
                                                          : lacking;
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
        for (const CommandLineOption& o : app->m_commandLineOptions) {
            if (!parser.isSet(QString::fromUtf8(o.name)))
                continue;
            const std::optional<std::vector<std::string>> value =
                o.valueName ? OptionBytes(argc, argv, o.name, o.moreValues, takingValues) : std::nullopt;
            std::vector<CString> values;
            for (const std::string& v : value.value_or(std::vector<std::string>{std::string()}))
                values.emplace_back(v);
            app->SetOptionValues(o.name, std::move(values));
        }
    }
    return -1;
}
