// The shell and the registry on a freedesktop desktop: xdg-open for opening, the desktop's
// default web browser (mimeapps.list and its desktop entry) for the registry's web-page keys,
// programs started by argument list.
#include "Glue.h"

#include "../Shell.h"
#include "../core/Encoding.h"
#include "../core/Folders.h"
#include "../core/Seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// How long a click waits for the desktop's handler to answer. Some handlers stay until the
// program they started ends; after this the handler is taken to have accepted the target.
constexpr int kHandlerWaitMs = 2000;

HINSTANCE ShellResult(int code)
{
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

// xdg-open's exit codes as the shell's: 1 bad target, 2 no such file, 3 nothing to open it
// with, 4 the handler failed.
int FromXdgOpenExit(int exitCode)
{
    switch (exitCode) {
    case 0:
        return 42;
    case 1:
    case 2:
        return SE_ERR_FNF;
    case 3:
        return SE_ERR_NOASSOC;
    default:
        return SE_ERR_ASSOCINCOMPLETE;
    }
}

int OpenWithXdgOpen(const CString& target)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // A path that is no UTF-8 would reach xdg-open as another path; as a file URL its bytes come
    // through (xdg-open decodes them).
    const QString argument = target.View().starts_with('/') && !AfxIsUtf8(target.View())
                                 ? QString::fromLatin1(AfxFileUrl(target.View()))
                                 : AfxToScreen(target.View());
    process->start(QStringLiteral("xdg-open"), {argument});
    if (!process->waitForStarted()) {
        delete process;
        return SE_ERR_NOASSOC;
    }
    if (!process->waitForFinished(kHandlerWaitMs)) {
        // Still busy with the program it started: leave it running, and tidy up when it ends.
        process->setParent(QCoreApplication::instance());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return 42;
    }
    const int code =
        process->exitStatus() == QProcess::NormalExit ? FromXdgOpenExit(process->exitCode()) : SE_ERR_ASSOCINCOMPLETE;
    delete process;
    return code;
}

// ---- the desktop's default web browser ----------------------------------------------------
// The XDG folders are bytes from the environment, and so are the files' paths: a home folder
// whose name is no UTF-8 would be another folder as Qt's text.

std::vector<std::string> SearchDirs(const char* homeVariable, const char* homeDefault, const char* dirsVariable,
                                    const char* dirsDefault)
{
    std::vector<std::string> dirs;
    const char* home = std::getenv(homeVariable);
    dirs.push_back(home && *home ? std::string(home) : AfxGetUserHome().Str() + homeDefault);
    const char* more = std::getenv(dirsVariable);
    std::string_view rest = more && *more ? more : dirsDefault;
    while (!rest.empty()) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        if (colon > 0)
            dirs.emplace_back(rest.substr(0, colon));
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return dirs;
}

std::vector<std::string> DataDirs()
{
    return SearchDirs("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The value of key in a section of a desktop-style file ("[section]", "key=value" lines).
std::string IniValue(const std::string& path, std::string_view section, std::string_view key)
{
    std::ifstream in(path, std::ios::binary);
    bool inSection = false;
    for (std::string text; std::getline(in, text);) {
        std::string_view line = Trimmed(text);
        if (line.starts_with("\xEF\xBB\xBF"))
            line = Trimmed(line.substr(3)); // a byte order mark, which Qt's reader also skipped
        if (line.starts_with('['))
            inSection =
                line.size() == section.size() + 2 && line.substr(1, section.size()) == section && line.back() == ']';
        else if (inSection && line.starts_with(key) && line.size() > key.size() && line[key.size()] == '=')
            return std::string(Trimmed(line.substr(key.size() + 1)));
    }
    return {};
}

// The desktop entry chosen as the default for a type, the first of the mimeapps.list files
// that names one that exists.
std::string DefaultEntryFor(std::string_view type)
{
    std::vector<std::string> lists;
    for (const std::string& dir : SearchDirs("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg"))
        lists.push_back(dir + "/mimeapps.list");
    for (const std::string& dir : DataDirs())
        lists.push_back(dir + "/applications/mimeapps.list");
    for (const std::string& list : lists) {
        const std::string value = IniValue(list, "Default Applications", type);
        std::string_view ids = value;
        while (!ids.empty()) {
            const std::size_t semicolon = std::min(ids.find(';'), ids.size());
            const std::string_view id = Trimmed(ids.substr(0, semicolon));
            ids.remove_prefix(std::min(semicolon + 1, ids.size()));
            if (id.empty())
                continue;
            for (const std::string& dir : DataDirs()) {
                std::string entry = dir + "/applications/" + std::string(id);
                if (IsFile(entry))
                    return entry;
            }
        }
    }
    return {};
}

// An Exec line as a command line template: the page goes where a file or URL field code is,
// as "%1"; the other field codes give nothing.
std::string CommandFromExec(std::string_view exec)
{
    std::string out;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '\\' && i + 1 < exec.size() && exec[i + 1] == 's') {
            out += ' ', ++i; // the desktop file's escape for a blank
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            if (code == '%')
                out += '%';
            else if (code == 'u' || code == 'U' || code == 'f' || code == 'F')
                out += "%1";
        } else {
            out += c;
        }
    }
    return std::string(Trimmed(out));
}

std::optional<CString> WebBrowserCommand()
{
    for (const char* type : {"x-scheme-handler/http", "text/html"}) {
        const std::string entry = DefaultEntryFor(type);
        const std::string exec = entry.empty() ? std::string() : IniValue(entry, "Desktop Entry", "Exec");
        if (!exec.empty())
            return CString(CommandFromExec(exec));
    }
    // Debian names its chosen browser even where no desktop has picked one.
    if (!QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty())
        return CString("x-www-browser %1");
    return std::nullopt;
}

bool SameKey(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::optional<CString> ClassesRootValue(const std::string& key)
{
    if (auto& seam = AfxGetSeams().classesRootValue)
        return seam(CString(key));
    if (SameKey(key, ".htm"))
        return WebBrowserCommand() ? std::optional<CString>("htmlfile") : std::nullopt;
    if (SameKey(key, "htmlfile\\shell\\open\\command"))
        return WebBrowserCommand();
    return std::nullopt;
}

} // namespace

// ---- shell ----------------------------------------------------------------------------------

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, int)
{
    if (verb && *verb && std::strcmp(verb, "open") != 0)
        return ShellResult(SE_ERR_NOASSOC);
    if (!file || !*file)
        return ShellResult(SE_ERR_FNF);
    const CString target(file);
    const AfxSeams& seams = AfxGetSeams();
    if (seams.shellOpen)
        return ShellResult(seams.shellOpen(target));
    if (seams.openWithDesktop)
        return ShellResult(seams.openWithDesktop(target) ? 42 : SE_ERR_NOASSOC);
    return ShellResult(OpenWithXdgOpen(target));
}

// ---- registry -------------------------------------------------------------------------------

struct HKEY__ {
    std::string path;
    CString value;
};

namespace {

std::string KeyPath(HKEY key, LPCTSTR subKey)
{
    std::string path = key && key != HKEY_CLASSES_ROOT ? key->path : std::string();
    if (subKey && *subKey) {
        if (!path.empty())
            path += '\\';
        path += subKey;
    }
    return path;
}

} // namespace

LONG RegOpenKeyEx(HKEY root, LPCTSTR subKey, DWORD, DWORD, HKEY* result)
{
    if (!result || !root)
        return ERROR_INVALID_HANDLE;
    const std::string path = KeyPath(root, subKey);
    const std::optional<CString> value = ClassesRootValue(path);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    *result = new HKEY__{path, *value};
    return ERROR_SUCCESS;
}

LONG RegQueryValue(HKEY key, LPCTSTR subKey, LPTSTR value, LONG* size)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    std::optional<CString> found;
    if (key != HKEY_CLASSES_ROOT && (!subKey || !*subKey))
        found = key->value;
    else
        found = ClassesRootValue(KeyPath(key, subKey));
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    const LONG needed = found->GetLength() + 1;
    if (!value) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size || *size < needed) {
        if (size)
            *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(value, found->GetString(), static_cast<std::size_t>(needed));
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!key || key == HKEY_CLASSES_ROOT)
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

// ---- programs -------------------------------------------------------------------------------

std::vector<CString> AfxSplitCommandLine(const CString& commandLine)
{
    std::vector<CString> words;
    const std::string_view s = commandLine.View();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            // Backslashes are literal unless a quote follows them: then each pair gives one, and
            // an odd one makes the quote literal.
            std::size_t n = 0;
            while (i + n < s.size() && s[i + n] == '\\')
                ++n;
            const bool beforeQuote = i + n < s.size() && s[i + n] == '"';
            word.append(beforeQuote ? n / 2 : n, '\\');
            i += n - 1;
            if (beforeQuote && n % 2 == 1)
                word += '"', ++i;
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.emplace_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.emplace_back(word);
    return words;
}

UINT WinExec(LPCTSTR commandLine, LPCTSTR argument, int showCmd)
{
    std::vector<CString> args = AfxSplitCommandLine(CString(commandLine));
    if (argument)
        args.emplace_back(argument);
    if (auto& seam = AfxGetSeams().runProgram)
        return seam(args, showCmd);
    if (args.empty() || args.front().IsEmpty())
        return ERROR_FILE_NOT_FOUND;

    // The program's windows show as the desktop decides; the show command has no say here.
    const QString name = AfxToScreen(args.front().View());
    QString program = name;
    if (name.contains('/')) {
        const QFileInfo info(name);
        if (!info.exists())
            return info.dir().exists() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        if (info.isDir() || !info.isExecutable())
            return ERROR_ACCESS_DENIED;
    } else {
        program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            return ERROR_FILE_NOT_FOUND;
    }
    QStringList rest;
    for (std::size_t i = 1; i < args.size(); ++i)
        rest << AfxToScreen(args[i].View());
    QProcess process;
    process.setProgram(program);
    process.setArguments(rest);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached() ? 33 : ERROR_BAD_FORMAT;
}

// ---- pointer --------------------------------------------------------------------------------

HCURSOR AfxLoadHandCursor()
{
    if (auto& seam = AfxGetSeams().handCursor)
        return seam();
    static HICON__ hand = [] {
        HICON__ h;
        h.cursor = Qt::PointingHandCursor;
        return h;
    }();
    return &hand;
}
