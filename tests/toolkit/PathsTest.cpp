// Paths whose names are no UTF-8 (a folder named in Latin-1, "caf\xe9") reach the system by their
// own bytes wherever they pass through the layer: the help page, the shell, the desktop's
// browser lookup and the file dialog. Qt would hand such a name on as another name.
#include "ToolkitTest.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tests make a folder whose name holds the lone byte 0xE9, drive the layer's entry points with
// paths in it and compare what comes out with exact byte strings. SeamRecorder catches the pages
// and message boxes that would have reached the user, a shell script takes the place of xdg-open,
// and a timer accepts the real file dialog. Environment variables belong to the whole process, so
// the tests change them through an Environment, which must live until the last call that depends
// on them.
const std::string kLatin1 = "caf\xe9"; // "café" in Latin-1: no UTF-8

// Sets environment variables for a test and puts the old values back after it.
class Environment {
public:
    ~Environment()
    {
        // An empty optional means the variable was not set before; it is unset again, which is not
        // the same as setting it to an empty text.
        for (const auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first Set of a name saves the old value. A second one would otherwise save the
        // test's own value and restore that. The text is copied because a later setenv may
        // invalidate the pointer from getenv.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

void WriteAll(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// An xdg-open on PATH that writes its arguments into a file.
class FakeXdgOpen {
public:
    FakeXdgOpen(const TempDir& dir, Environment& env) : m_args(dir / "args")
    {
        // The shell's printf repeats its format for each argument, so a call with the single
        // argument x leaves "1|x|": the count first, then the arguments. The count shows whether a
        // path with a space was split. The output path stands in single quotes, so it must hold
        // none itself.
        WriteAll(dir / "bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + m_args.string() + "'\n");
        fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);
        // PATH becomes this one folder, so an installed xdg-open cannot be found instead.
        env.Set("PATH", (dir / "bin").string());
    }
    std::string Args() const
    {
        // There is no waiting here: the script must have finished when this is called. If it never
        // ran, the file is missing and the result is empty.
        std::ifstream in(m_args, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Removed after reading, so that the next case cannot pass on the output of the one
        // before.
        fs::remove(m_args);
        return text;
    }

private:
    fs::path m_args;
};

TEST(Paths, TheHelpPageInALatin1FolderIsOpenedByItsOwnBytes)
{
    TempDir root;
    const fs::path folder = root / kLatin1;
    WriteAll(folder / "Minvaro.html", "<p>Hulp</p>");
    const std::string page = (folder / "Minvaro.html").string();

    SeamRecorder seams;
    {
        SCOPED_TRACE("named by the program");
        CWinApp app("Minvaro");
        app.m_helpFilePath = CString(page);
        app.OnHelp();
        EXPECT_EQ(seams.opened, std::vector<std::string>{page});
    }
    {
        SCOPED_TRACE("beside the program, named after it");
        seams.opened.clear();
        // No name and no help path are given to this app, so both must follow from programPath:
        // minvaro gives the title Minvaro, and Minvaro.html is looked for in the same folder.
        seams.programPath = (folder / "minvaro").string();
        CWinApp app;
        EXPECT_EQ(app.GetTitle(), "Minvaro");
        app.OnHelp();
        EXPECT_EQ(seams.opened, std::vector<std::string>{page});
    }
}

TEST(Paths, TheShellHandsXdgOpenAPathThatIsNoUtf8AsAFileUrl)
{
    TempDir root;
    Environment env;
    FakeXdgOpen xdgOpen(root, env);
    const std::string dir = root.Path().string();
    const struct {
        std::string target, argument;
    } cases[] = {
        {dir + "/" + kLatin1 + "/dag 1.html", "file://" + dir + "/caf%E9/dag%201.html"},
        {dir + "/caf\xc3\xa9.html", dir + "/caf\xc3\xa9.html"}, // UTF-8: as it is
        {"https://example.org/caf\xc3\xa9", "https://example.org/caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // ShellExecute reports success as a handle whose number is above 32; lower numbers are
        // error codes.
        const auto result =
            reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", c.target.c_str(), nullptr, nullptr, SW_SHOW));
        EXPECT_GT(result, 32);
        EXPECT_EQ(xdgOpen.Args(), "1|" + c.argument + "|");
    }
}

TEST(Paths, TheDesktopsBrowserIsFoundUnderAHomeFolderNamedInLatin1)
{
    TempDir root;
    const fs::path home = root / kLatin1;
    Environment env;
    env.Set("HOME", home.string());
    // Without these two variables the XDG defaults apply, .config and .local/share under HOME, and
    // so the lookup has to go through the Latin-1 folder.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.Set(name, std::nullopt);
    // The system-wide folders point into the empty root, so the browser of the machine running the
    // test cannot be found.
    env.Set("XDG_CONFIG_DIRS", (root / "etc").string());
    env.Set("XDG_DATA_DIRS", (root / "share").string());
    env.Set("PATH", root.Path().string()); // no x-www-browser either
    WriteAll(home / ".config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=webby.desktop\n");
    WriteAll(home / ".local/share/applications/webby.desktop", "[Desktop Entry]\nExec=webby %u\n");

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", 0, KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    char value[64];
    LONG size = sizeof value;
    EXPECT_EQ(RegQueryValue(key, nullptr, value, &size), ERROR_SUCCESS);
    // The lookup goes from the http handler in mimeapps.list to webby.desktop and its Exec line;
    // the desktop's %u comes back as the registry's %1.
    EXPECT_STREQ(value, "webby %1");
    RegCloseKey(key);
}

// Accepts each file dialog as soon as it shows, with what it proposes; counts them.
class AcceptEachFileDialog {
public:
    // DoModal blocks the test, but its event loop still runs this timer. The accept call is queued
    // so that the dialog closes after the timer's handler has returned. Other modal widgets fail
    // the cast and are left alone.
    AcceptEachFileDialog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        m_timer.start(20);
    }
    int shown = 0;

private:
    QTimer m_timer;
};

TEST(Paths, TheFileDialogGivesAFileInALatin1FolderByItsBytes)
{
    TempDir root;
    const std::string file = (root / kLatin1 / "minvaro.csv").string();
    fs::create_directories(root / kLatin1);
    Environment env;
    env.Set("HOME", (root / kLatin1).string());
    env.Set("XDG_CONFIG_HOME", (root / "config").string()); // where the dialog keeps its settings
    SeamRecorder seams;
    AfxGetSeams().fileDialog = nullptr;
    // Gives the chosen path together with the number of times a dialog was accepted, so a repeated
    // question shows up as a count of 2.
    const auto choose = [&](const std::string& proposed, DWORD flags) {
        AcceptEachFileDialog acceptor;
        CFileDialog dialog(FALSE, "csv", proposed.c_str(), flags, "CSV-bestanden (*.csv)|*.csv||");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return std::make_pair(dialog.GetPathName().Str(), acceptor.shown);
    };

    const DWORD ask = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    EXPECT_EQ(choose(file, ask), std::make_pair(file, 1)) << "a new file";
    EXPECT_EQ(choose("minvaro.csv", ask), std::make_pair(file, 1)) << "a bare name, in the home folder";

    // The dialog cannot see the file there, so it would not ask before replacing it.
    WriteAll(file, "oud");
    // The answers are used in order: No to the first box brings the dialog back, Yes to the second
    // ends it. Hence two boxes and two dialogs.
    seams.boxAnswers = {IDNO, IDYES};
    EXPECT_EQ(choose(file, ask), std::make_pair(file, 2)) << "No: the dialog again";
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "minvaro.csv bestaat al.\nWil je het vervangen?");
    EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));

    EXPECT_EQ(choose(file, OFN_HIDEREADONLY), std::make_pair(file, 1)) << "not asked for";
}

} // namespace
