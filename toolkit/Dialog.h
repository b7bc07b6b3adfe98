// Dialogs created from templates, data exchange, and the application object.
#pragma once

#include "Resources.h"
#include "Wnd.h"
#include "core/CString.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Attaches a member object to the dialog's control with this id, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // Creates the dialog from its template, initialises it and runs it until EndDialog;
    // returns the value given to EndDialog.
    virtual int DoModal();
    // Creates the dialog from its template and initialises it without running it (for tests
    // and for dialogs driven from outside); returns whether the window exists.
    BOOL Create();
    void EndDialog(int result);
    BOOL IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }
    // For the dialog whose end ends the process: DoModal then leaves its windows to the system,
    // which takes them back at once, instead of freeing them piece by piece (tens of ms for a
    // day list of 10,000 rows) after the window has gone.
    void LeaveWindowsAtEnd() { m_leaveWindows = true; }

    virtual BOOL OnInitDialog();
    // Dialog units to pixels, by the dialog's font.
    void MapDialogRect(LPRECT rect) const;
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, UINT code) override;
    const CMessageTable& GetMessageMap() const override;

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    BOOL HandleInitDialog();
    BOOL HandleDialogKey(const MSG& msg);
    int m_result = 0;
    bool m_ended = false;
    bool m_leaveWindows = false;
    void* m_loop = nullptr;
};

// An option of the program's command line besides --help and --version: its name (given as
// --name), the name of its value (null for a switch), and its line in the usage. An option may
// take more values, as the words after its own ("--report FROM TO FILE"): valueName then names
// them all, a space between two.
struct CommandLineOption {
    const char* name;
    const char* valueName;
    const char* description;
    int moreValues = 0;
};

// How a write of the settings file changes it: the file's new bytes made from its bytes now
// (none when there is no file yet).
using ProfileChangeCallback = std::function<std::string(std::string_view oldBytes)>;

class CWinApp : public CCmdTarget {
public:
    // With no name, the title is taken from the program file's name.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    virtual BOOL InitInstance() { return FALSE; }
    // The program's exit status, asked once its window has ended.
    virtual int ExitInstance() { return 0; }
    // A task of the command line that needs no window, run before the platform starts: its exit
    // status, or -1 to start the program as usual.
    virtual int RunWithoutWindow() { return -1; }

    // Opens the help page through the desktop, if there is one: m_helpFilePath, or else the
    // title with ".html" next to the program.
    void OnHelp();
    CString GetTitle() const;
    const CMessageTable& GetMessageMap() const override;

    // The value an option was given on the command line; FALSE when it was not given.
    BOOL GetOption(const char* name, CString& value) const;
    void SetOption(const char* name, const CString& value);
    // All of an option's values, for one that takes more than one.
    BOOL GetOptionValues(const char* name, std::vector<CString>& values) const;
    void SetOptionValues(const char* name, std::vector<CString> values);

    // Settings, in the INI file m_pszProfileName names ("[section]", "entry=value"), read anew at
    // each call: the file is small, and another computer may change it through a sync tool.
    // Sections and entries are matched without regard to case. A file that is missing or cannot
    // be read gives the default, and so does one that is no INI text (binary garbage, or text
    // of another kind), which the next write replaces by a proper file. GetProfileInt reads a
    // decimal number, or a hexadecimal one after "0x", with an optional sign (cast the result to
    // int for a negative one); an empty value gives the default, and one that is no number 0.
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    // Changes the one value in the file and writes it whole through WriteProfileFile; every other
    // line stays as it was. A null value removes the entry, a null entry the whole section.
    // FALSE, and the file as it was, when there is no file name, when the file cannot be read or
    // written, or when the names or the value cannot be written (a line end, an "=" in the entry,
    // a "]" in the section).
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // Reads the file at path, makes its new bytes with change and replaces it with them in one
    // step (nothing is written when they are the same). This default does it without a lock; an
    // application that shares its folder with other copies of itself overrides it to run the
    // whole read, change and write under its own lock.
    virtual BOOL WriteProfileFile(const CString& path, const ProfileChangeCallback& change);

    CWnd* m_pMainWnd = nullptr;
    CString m_helpFilePath;
    // What the command line and the desktop are told of the program. Set in the application
    // object's constructor: they are read before the platform starts.
    const char* m_pszDescription = nullptr; // the line under the usage
    const char* m_pszDesktopId = nullptr;   // the desktop entry's name without ".desktop"
    std::vector<CommandLineOption> m_commandLineOptions;
    // The settings file's full path; none until the application sets it. As on the platform, it
    // is given a copy made with strdup (the old one freed first), which the destructor frees.
    const char* m_pszProfileName = nullptr;

private:
    CString m_appName;
    std::map<std::string, std::vector<CString>> m_options;
};

CWinApp* AfxGetApp();
// The program file's full path, as the seam gives it.
CString AfxGetModuleFileName();

// Reads the command line by the application object's options, before the platform starts (so
// that it needs no display). --help prints the usage and --version the version, and 0 is
// returned; anything else it does not know prints the error and the usage on standard error
// and returns 2; otherwise the options are kept for GetOption and -1 is returned: run.
// The platform's own options (-platform, -display, -session, ...) are let through.
int AfxParseCommandLine(int argc, char** argv, const CResourceSet& resources);

// For a task of the command line that draws without showing a window (pages of a PDF), from
// RunWithoutWindow: starts the platform, once, on the one that needs no display unless the user
// named one (QT_QPA_PLATFORM, -platform). TRUE once it runs.
BOOL AfxStartPlatformWithoutWindow();

// Runs the program: sets up the platform, the resources, and calls the application object's
// InitInstance. Returns the process exit code.
int AfxWinMain(int argc, char** argv, const CResourceSet& resources);

// Sets the platform up without running anything, for tests: a QApplication on the platform
// given by QT_QPA_PLATFORM, numbers in the C locale, the given resources.
void AfxInitForTests(int argc, char** argv, const CResourceSet& resources);
