/*
 * Swaps the toolkit's seams for lambdas that write into a SeamRecorder's lists and take answers
 * from its queues, and gives tests temporary folders and focus and event helpers. RunAllTests sets
 * the platform, starts the toolkit and then installs fallback boxes that fail the test, so a box
 * is noticed with or without a recorder. UseTwoMonitors has to run before it, because both set
 * QT_QPA_PLATFORM and Qt reads that when the application object is built. The task dialog that
 * RunAllTests displaces is kept for ShowTaskDialogOnScreen.
 */
#include "Support.h"

#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

// The lambdas hold this, so the recorder must stay where it is, and its destructor must take them
// out of the global seams before the members are gone.
SeamRecorder::SeamRecorder()
{
    AfxSeams& s = AfxGetSeams();
    s.messageBox = [this](const CString& text, const CString& caption, UINT type) {
        boxes.push_back({text.Str(), caption.Str(), type});
        if (onBox)
            onBox(boxes.back());
        // Message boxes and task dialogs share one queue of answers, used up from the front. With
        // {IDYES, IDNO} the first box gets IDYES, the second IDNO, and a third the default for its
        // type.
        if (boxAnswers.empty())
            return AfxDefaultAnswer(type);
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    };
    s.taskDialog = [this](const TASKDIALOGCONFIG& config) {
        // A null content is recorded as an empty text and a null title as the application's title,
        // so a test can compare both as plain strings.
        RecordedBox box{config.pszContent ? config.pszContent : "",
                        config.pszWindowTitle ? config.pszWindowTitle : AfxGetAppTitle().Str(), 0};
        for (UINT i = 0; i < config.cButtons; ++i)
            box.buttons.emplace_back(config.pButtons[i].pszButtonText);
        box.defaultButton = config.nDefaultButton;
        boxes.push_back(std::move(box));
        if (onBox)
            onBox(boxes.back());
        if (boxAnswers.empty())
            return config.nDefaultButton;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    };
    s.openWithDesktop = [this](const CString& target) {
        opened.push_back(target.Str());
        return desktopOpens;
    };
    // This and the clock read the member at each call, so a test can change programPath or now
    // after the recorder is installed.
    s.moduleFileName = [this] { return CString(programPath); };
    s.clock = [this] { return now; };
    s.trackPopupMenu = [this](HMENU menu, POINT) -> UINT {
        std::vector<std::string> items;
        std::vector<bool> enabled;
        for (const MenuItem& item : menu->items) {
            items.push_back(item.text);
            // Either flag alone is enough to make an item count as one that can't be chosen.
            enabled.push_back(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        }
        menus.push_back(items);
        menuEnabled.push_back(enabled);
        if (menuChoices.empty())
            return 0;
        const UINT choice = menuChoices.front();
        menuChoices.pop_front();
        return choice;
    };
    s.runModal = [this](CDialog& dlg) {
        int controls = 0;
        // Counts direct children that are widgets; other child objects and widgets nested deeper
        // are left out.
        for (QObject* o : dlg.m_hWnd->widget->children())
            controls += qobject_cast<QWidget*>(o) ? 1 : 0;
        modalDialogs.push_back(controls);
        // With onModal set, nothing here ends the dialog; that is left to the callback.
        if (onModal)
            onModal(dlg);
        else
            dlg.EndDialog(IDOK);
    };
    s.messageBeep = [this](UINT type) { beeps.push_back(type); };
    s.announce = [this](const CString& text) { announced.push_back(text.Str()); };
    s.fileDialog = [this](bool save, const CString& title, const CString& proposed,
                          const CString& filter) -> std::optional<CString> {
        fileDialogs.push_back({save, title.Str(), proposed.Str(), filter.Str()});
        if (fileChoices.empty())
            return std::nullopt;
        const std::string choice = fileChoices.front();
        fileChoices.pop_front();
        return CString(choice);
    };
    s.printDialog = [this](const CString& title, int firstPage, int lastPage) -> std::optional<AfxSeams::PrintChoice> {
        printDialogs.push_back({title.Str(), firstPage, lastPage});
        if (printChoices.empty())
            return std::nullopt;
        AfxSeams::PrintChoice choice = printChoices.front();
        printChoices.pop_front();
        return choice;
    };
}

SeamRecorder::~SeamRecorder()
{
    // Default seams come back, not the ones found at construction. Two recorders must therefore
    // not overlap, as the end of one disconnects the other too.
    AfxGetSeams() = AfxSeams{};
    for (const RecordedBox& box : boxes)
        ADD_FAILURE() << "unexpected message box: \"" << box.text << "\" (caption \"" << box.caption << "\")";
}

std::vector<RecordedBox> SeamRecorder::TakeBoxes()
{
    // Taking empties the list in the same step, so the destructor doesn't report these boxes.
    return std::exchange(boxes, {});
}

std::vector<std::string> SeamRecorder::TakeBoxTexts()
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : TakeBoxes())
        texts.push_back(box.text);
    return texts;
}

TempDir::TempDir()
{
    std::random_device rd;
    std::ostringstream name;
    // Two random numbers keep the folders of tests running at the same time apart.
    name << "minvaro-test-" << std::hex << rd() << rd();
    m_path = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error code a failed removal doesn't throw, which in a destructor would end the whole
    // test program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(m_path / name, std::ios::binary);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const
{
    // A file that can't be opened reads as an empty string, just like an empty file.
    std::ifstream in(m_path / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QWidget* WidgetOf(const CWnd* wnd)
{
    return wnd && wnd->m_hWnd ? wnd->m_hWnd->widget.data() : nullptr;
}

int VisibleTopLevelWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

void Focus(CWnd& wnd)
{
    // The window must already be created, as its widget is used without a check.
    QWidget* w = WidgetOf(&wnd);
    QWidget* top = w->window();
    top->show();
    top->activateWindow();
    // Focus takes effect only in the active window, so the window is made active before the
    // control asks for it.
    QApplication::setActiveWindow(top);
    w->setFocus(Qt::MouseFocusReason);
    ProcessEvents();
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
}

namespace {
// Null until RunAllTests fills it, so ShowTaskDialogOnScreen can be called only from a running
// test.
AfxTaskDialogShow g_realTaskDialog = nullptr;
} // namespace

int ShowTaskDialogOnScreen(const TASKDIALOGCONFIG& config, const CString& caption)
{
    return g_realTaskDialog(config, caption);
}

void UseTwoMonitors()
{
    // The monitors are described in tests/data/two-monitors.json.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Another platform chosen in the environment is kept, while a plain "offscreen" is overwritten
    // to add the monitors.
    if (!platform || std::string(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" MINVARO_TEST_DATA "/two-monitors.json", 1);
}

int RunAllTests(int argc, char** argv, const CResourceSet& resources)
{
    // The 0 keeps a value that is already set, such as the one from UseTwoMonitors.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // GoogleTest removes its own options from argv here, before the toolkit gets to see the
    // arguments.
    testing::InitGoogleTest(&argc, argv);
    AfxInitForTests(argc, argv, resources);
    // In place of the box on the screen, which would wait for a click that never comes.
    AfxSetPlatformMessageBox([](const CString& text, const CString& caption, UINT type) {
        ADD_FAILURE() << "message box shown without a SeamRecorder: \"" << text.Str() << "\" (caption \""
                      << caption.Str() << "\")";
        // The failure doesn't stop the test, so the caller still needs an answer to go on with.
        return AfxDefaultAnswer(type);
    });
    g_realTaskDialog = AfxSetPlatformTaskDialog([](const TASKDIALOGCONFIG& config, const CString& caption) {
        ADD_FAILURE() << "task dialog shown without a SeamRecorder: \"" << (config.pszContent ? config.pszContent : "")
                      << "\" (caption \"" << caption.Str() << "\")";
        return config.nDefaultButton;
    });
    return RUN_ALL_TESTS();
}
