// The shell and registry stand-ins on the desktop: what xdg-open's answers mean, the desktop's
// web browser as the registry's web-page command, command lines split into argument lists, and
// the hand pointer.
#include "toolkit/Shell.h"
#include "LinksTest.h"
#include "toolkit/qt/Glue.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets environment variables for a test and puts the old values back after it.
class Environment {
public:
    ~Environment()
    {
        // An empty optional marks a variable that did not exist, which is removed again rather
        // than set to an empty text.
        for (const auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const std::string& name, const std::string& value)
    {
        // Only the first Set of a name saves, so a second one cannot replace the original value
        // with the test's own.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string at once, as the setenv below may invalidate the pointer from
            // getenv.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

void WriteScript(const TempDir& dir, const std::string& name, const std::string& body)
{
    dir.Write(name, "#!/bin/sh\n" + body);
    // The file needs its execute bit, or it could not be started as a program.
    std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
}

std::vector<std::string> Words(const std::vector<CString>& words)
{
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const CString& w : words)
        out.push_back(w.Str());
    return out;
}

// ShellExecute returns a number dressed up as a handle: above 32 means success, anything else is
// an error code.
int ShellOpen(const char* target)
{
    return static_cast<int>(
        reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", target, nullptr, nullptr, SW_SHOW)));
}

TEST(Shell, OpenHandsTheTargetToXdgOpenAsOneArgumentAndMapsItsAnswer)
{
    TempDir dir;
    Environment env;
    // The temporary directory is the whole search path, so the script below is found and the
    // desktop's real xdg-open is not.
    env.Set("PATH", dir.Path().string());
    // Quotes, a blank and a semicolon: if a shell read this text, the touch would create the file
    // whose absence is checked at the end.
    const std::string target = "mailto:maker@minvaro.example?subject=\"a b\";touch " + (dir / "pwned").string();
    struct Case {
        int exitCode;
        int expected;
    };
    // For exit code 0 the 42 stands for any value above 32; the failing codes must give exactly
    // the error listed.
    for (const Case& c : {Case{0, 42}, Case{1, SE_ERR_FNF}, Case{2, SE_ERR_FNF}, Case{3, SE_ERR_NOASSOC},
                          Case{4, SE_ERR_ASSOCINCOMPLETE}}) {
        SCOPED_TRACE(c.exitCode);
        // The script writes its argument count and then each argument, each followed by a bar. One
        // unsplit argument thus reads "1|target|"; splitting at the blank would raise the count.
        WriteScript(dir, "xdg-open",
                    "printf '%s|' \"$#\" \"$@\" > '" + (dir / "args").string() + "'\nexit " +
                        std::to_string(c.exitCode) + "\n");
        const int result = ShellOpen(target.c_str());
        EXPECT_EQ(result > 32, c.expected > 32);
        if (c.expected <= 32) {
            EXPECT_EQ(result, c.expected);
        }
        EXPECT_EQ(dir.Read("args"), "1|" + target + "|");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    std::filesystem::remove(dir / "xdg-open");
    EXPECT_EQ(ShellOpen(target.c_str()), SE_ERR_NOASSOC) << "no handler at all";
}

TEST(Shell, RegistryAnswersWithTheDesktopsDefaultWebBrowser)
{
    TempDir dir;
    Environment env;
    // Every place searched for desktop settings points into the temporary directory, so the
    // machine's own browser cannot leak into the answers.
    env.Set("XDG_CONFIG_HOME", (dir / "config").string());
    env.Set("XDG_CONFIG_DIRS", (dir / "etc").string());
    env.Set("XDG_DATA_HOME", (dir / "data").string());
    env.Set("XDG_DATA_DIRS", (dir / "share").string());
    env.Set("PATH", dir.Path().string()); // no x-www-browser either

    // Opens the key and reads its default value; a missing key and a failed read both come back as
    // nullopt.
    const auto read = [](const char* key) -> std::optional<std::string> {
        HKEY hkey = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, &hkey) != ERROR_SUCCESS)
            return std::nullopt;
        char value[260];
        LONG size = sizeof value;
        const LONG result = RegQueryValue(hkey, nullptr, value, &size);
        RegCloseKey(hkey);
        return result == ERROR_SUCCESS ? std::optional<std::string>(value) : std::nullopt;
    };
    EXPECT_EQ(read(".htm"), std::nullopt) << "no browser: a missing key";

    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "share/applications");
    // The added association must not win over the defaults, and gone.desktop has no file, so the
    // search has to go on to webby.desktop.
    dir.Write("config/mimeapps.list", "[Added Associations]\nx-scheme-handler/http=other.desktop\n"
                                      "[Default Applications]\nx-scheme-handler/http=gone.desktop;webby.desktop\n");
    struct Case {
        const char* exec;
        const char* command;
    };
    // The codes for files and addresses turn into %1, "\s" into a blank and %% into a single
    // percent sign. %i, %c and %k vanish but leave the blanks around them, except at the end of
    // the line.
    for (const Case& c :
         {Case{"webby %u", "webby %1"}, Case{"/opt/webby/webby --new-tab %U", "/opt/webby/webby --new-tab %1"},
          Case{"\"/opt/Web\\sBy/webby\" %F -x", "\"/opt/Web By/webby\" %1 -x"},
          Case{"webby --icon %i --name %c 100%% %k", "webby --icon  --name  100%"}}) {
        SCOPED_TRACE(c.exec);
        // The Exec of the second section must not replace that of the main entry.
        dir.Write("share/applications/webby.desktop", std::string("[Desktop Entry]\nName=Webby\nTryExec=webby\nExec=") +
                                                          c.exec + "\n[Desktop Action new]\nExec=nope\n");
        EXPECT_EQ(read(".HTM"), "htmlfile");
        EXPECT_EQ(read("htmlfile\\shell\\open\\command"), c.command);
    }
    EXPECT_EQ(read(".html"), std::nullopt);

    HKEY hkey = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".htm", 0, KEY_QUERY_VALUE, &hkey), ERROR_SUCCESS);
    // "htmlfile" takes 8 characters and a terminator, so 4 bytes are too few and the size comes
    // back as the 9 needed.
    char small[4];
    LONG size = sizeof small;
    EXPECT_EQ(RegQueryValue(hkey, nullptr, small, &size), ERROR_MORE_DATA) << "never a cut value";
    EXPECT_EQ(size, 9);
    RegCloseKey(hkey);
}

TEST(Shell, CommandLinesSplitAtBlanksWithDoubleQuotesGrouping)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Backslashes are ordinary characters, as in the paths, unless they stand before a double
    // quote: \" gives a plain quote, while \\" gives one backslash and the quote still closes the
    // group. A pair of quotes with nothing inside is an empty word.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"browser", {"browser"}},
        {"  browser   -x\t-y ", {"browser", "-x", "-y"}},
        {"\"/opt/Web Browser/browser\" -url", {"/opt/Web Browser/browser", "-url"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"C:\\Program\\b.exe \\\\server\\x", {"C:\\Program\\b.exe", "\\\\server\\x"}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"\"dir\\\\\" next", {"dir\\", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Words(AfxSplitCommandLine(c.line)), c.words);
    }
}

TEST(Shell, RunPassesTheArgumentAsOneWordWhateverItHolds)
{
    SeamRecorder seams;
    std::vector<std::string> got;
    // Replaces the start of the program: it keeps the words it would have been given and answers
    // 33, which WinExec must pass on.
    AfxGetSeams().runProgram = [&](const std::vector<CString>& args, int) {
        got = Words(args);
        return 33u;
    };
    // Only the command is split, into two words; the argument has blanks, quotes, shell
    // substitutions and 2000 more characters and must arrive as the third word unchanged.
    const std::string argument = "a \"b\" c;$(id) `id` \\\" " + std::string(2000, 'x');
    EXPECT_EQ(WinExec("\"/opt/My Browser/b\" -url ", argument.c_str(), SW_SHOW), 33u);
    EXPECT_EQ(got, (std::vector<std::string>{"/opt/My Browser/b", "-url", argument}));
}

TEST(Shell, RunReportsAProgramThatCannotStart)
{
    TempDir dir;
    Environment env;
    env.Set("PATH", dir.Path().string());
    // A real program, as a script would be read after the test has removed it.
    std::filesystem::create_symlink("/bin/true", dir / "ok");
    dir.Write("plain", "not a program\n");
    // Readable but not executable, which must give access denied rather than not found.
    std::filesystem::permissions(dir / "plain", std::filesystem::perms::owner_read);
    struct Case {
        std::string command;
        UINT expected;
    };
    // A missing file in an existing directory and a missing directory have different codes. The 33
    // only stands for success, which for WinExec is any value above 31.
    const Case cases[] = {
        {"ok", 33},
        {"\"" + (dir / "ok").string() + "\"", 33},
        {"no-such-program", ERROR_FILE_NOT_FOUND},
        {(dir / "missing").string(), ERROR_FILE_NOT_FOUND},
        {(dir / "no/such/dir/prog").string(), ERROR_PATH_NOT_FOUND},
        {(dir / "plain").string(), ERROR_ACCESS_DENIED},
        {"", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const UINT result = WinExec(c.command.c_str(), nullptr, SW_SHOW);
        if (c.expected > 31) {
            EXPECT_GT(result, 31u);
        } else {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST(Shell, HandPointerIsTheDesktopsPointingHandUnlessThereIsNone)
{
    HCURSOR hand = AfxLoadHandCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->cursor, Qt::PointingHandCursor);

    SeamRecorder seams;
    // With no hand pointer to be had the loader must return null, not some other pointer in its
    // place.
    AfxGetSeams().handCursor = [] { return HCURSOR(nullptr); };
    EXPECT_EQ(AfxLoadHandCursor(), nullptr);
}

} // namespace
