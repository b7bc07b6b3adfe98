// Dialogs from templates, the dialog manager's keys, the application object and start-up.
#include "Glue.h"

#include "../Dialog.h"
#include "../Shell.h"
#include "../core/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

CWinApp* g_app = nullptr;
const CResourceSet* g_resources = nullptr;

// Dialog base units of a font, as the platform computes them: the average width of the
// alphabet and the character height.
QSize BaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, fm.height()};
}

// The faces by which a template asks for the platform's dialog font.
bool IsDialogFace(const char* name)
{
    return name && (std::strcmp(name, "MS Sans Serif") == 0 || std::strcmp(name, "MS Shell Dlg") == 0 ||
                    std::strcmp(name, "MS Shell Dlg 2") == 0);
}

// The font of a template as it is now: the desktop's general font where the template asks for the
// dialog font (its 8 points being the desktop's size), any other face as it is named. Every
// attribute is set, so that the dialog keeps this font until the dialog manager changes it.
QFont TemplateFont(const DialogTemplate& t)
{
    if (!IsDialogFace(t.fontName))
        return QFont(QString::fromLatin1(t.fontName), t.fontPoints);
    const QFont desktop = QApplication::font();
    QFont font(desktop.family());
    font.setWeight(desktop.weight());
    font.setItalic(desktop.italic());
    const double ratio = t.fontPoints > 0 ? t.fontPoints / 8.0 : 1.0;
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(desktop.pointSizeF() * ratio);
    else
        font.setPixelSize(std::max(1, static_cast<int>(desktop.pixelSize() * ratio + 0.5)));
    return font;
}

QSize DialogSize(const DialogTemplate& t, QSize base)
{
    return {AfxMulDiv(t.cx, base.width(), 4), AfxMulDiv(t.cy, base.height(), 8)};
}

// Gives a dialog its template's font, base units and size for the font as it is now. A dialog
// that can be resized and is shown keeps a size the user gave it, as long as it is not below the
// template's.
void ApplyTemplateFont(HWND h, const QFont& font, bool keepSize)
{
    const DialogTemplate& t = *h->dialogTemplate;
    QWidget* w = h->widget;
    w->setFont(font);
    // The handle controls answer WM_GETFONT with; it lasts for the whole run, as a font that has
    // been drawn with cannot be destroyed after Qt's own statics are gone, at exit.
    h->font = AfxLastingFont(font);
    h->dialogBase = BaseUnits(font);
    const QSize size = DialogSize(t, h->dialogBase);
    if (t.style & WS_THICKFRAME) {
        w->setMinimumSize(size);
        w->resize(keepSize ? w->size().expandedTo(size) : size);
    } else {
        w->setFixedSize(size);
    }
}

// The children a dialog made from its template's items.
std::vector<HWND> TemplateControls(HWND dialog)
{
    std::vector<HWND> controls;
    for (QObject* o : dialog->widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        HWND h = w ? AfxOwnHandleOf(w) : nullptr;
        if (h && h->templateItem)
            controls.push_back(h);
    }
    return controls;
}

} // namespace

// ---- CDialog ------------------------------------------------------------------------------

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd)
        return; // attached once; later exchanges move no data
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

const CMessageTable& CDialog::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CWnd::GetMessageMap())
                                           .On(WM_INITDIALOG, &CDialog::HandleInitDialog)
                                           .OnCommand(BN_CLICKED, IDOK, &CDialog::OnOK)
                                           .OnCommand(BN_CLICKED, IDCANCEL, &CDialog::OnCancel);
    return table;
}

BOOL CDialog::Create()
{
    const DialogTemplate* t = AfxFindDialogTemplate(static_cast<int>(m_nIDTemplate));
    if (!t || m_hWnd)
        return FALSE;
    // A dialog without a parent belongs to the main window, if there is one besides it.
    CWnd* owner = m_pParentWnd;
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd != this)
        owner = AfxGetApp()->m_pMainWnd;
    QWidget* ownerWidget = owner && owner->m_hWnd ? owner->m_hWnd->widget.data() : nullptr;

    Qt::WindowFlags flags = (ownerWidget ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t->style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t->style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    auto* w = new QWidget(ownerWidget, flags);
    w->setAttribute(Qt::WA_DeleteOnClose, false);

    HWND h = AfxAttachHandle(w, w, WndKind::Dialog, 0, t->style, t->exStyle);
    h->dialogTemplate = t;
    const QFont font = TemplateFont(*t);
    ApplyTemplateFont(h, font, false);
    SubclassWindow(h);
    SetWindowText(t->caption);
    // Every control gets the dialog's font, as from the dialog manager's WM_SETFONT.
    std::vector<HWND> controls;
    controls.reserve(t->items.size());
    for (const DialogItem& item : t->items) {
        controls.push_back(AfxCreateControl(h, item, font, h->dialogBase.width(), h->dialogBase.height()));
        controls.back()->font = h->font;
        controls.back()->templateItem = &item;
    }
    // A label's mnemonic is for the next control that takes the focus.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DialogItem& item = t->items[i];
        if (item.cls != ControlClass::Static || (item.style & SS_NOPREFIX) || !item.text ||
            !AfxHasMnemonic(QString::fromUtf8(item.text)))
            continue;
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (t->items[j].style & WS_TABSTOP) {
                AfxSetLabelBuddy(controls[i], controls[j]);
                break;
            }
        }
    }

    m_ended = false;
    m_result = 0;
    if (AfxSendMessage(h, WM_INITDIALOG, 0, 0) && m_hWnd) {
        // The focus goes to the first control that takes it.
        for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
            if (next->focusPolicy() & Qt::TabFocus && next->isEnabled() && !next->isHidden()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return m_hWnd != nullptr;
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (!rect || !m_hWnd)
        return;
    const QSize base = m_hWnd->dialogBase;
    *rect = {AfxMulDiv(rect->left, base.width(), 4), AfxMulDiv(rect->top, base.height(), 8),
             AfxMulDiv(rect->right, base.width(), 4), AfxMulDiv(rect->bottom, base.height(), 8)};
}

void AfxLayOutDialog(HWND dialog)
{
    const DialogTemplate* t = dialog ? dialog->dialogTemplate : nullptr;
    if (!t || t->layout.empty() || !dialog->widget)
        return;
    const QSize base = dialog->dialogBase;
    const QSize grown = dialog->widget->size() - DialogSize(*t, base);
    const int dx = std::max(0, grown.width());
    const int dy = std::max(0, grown.height());
    for (HWND control : TemplateControls(dialog)) {
        const DialogItem& item = *control->templateItem;
        const auto row = std::find_if(t->layout.begin(), t->layout.end(),
                                      [&item](const DialogLayoutItem& r) { return r.id == item.id; });
        if (row == t->layout.end())
            continue;
        // The far edge is rounded on its own, so that two controls sharing the growth meet and
        // the last ends at the same margin as in the template.
        const QRect r = AfxTemplateRect(item, base);
        const int left = r.left() + dx * row->moveX / 100;
        const int top = r.top() + dy * row->moveY / 100;
        QSize size = control->widget->size();
        if (row->sizeX || row->sizeY) {
            size = {r.right() + 1 + dx * (row->moveX + row->sizeX) / 100 - left,
                    r.bottom() + 1 + dy * (row->moveY + row->sizeY) / 100 - top};
        }
        control->widget->setGeometry(left, top, size.width(), size.height());
    }
}

void AfxDialogFontChanged(HWND dialog)
{
    if (!dialog || !dialog->dialogTemplate || !dialog->widget)
        return;
    const QFont font = TemplateFont(*dialog->dialogTemplate);
    if (font == dialog->widget->font())
        return;
    ApplyTemplateFont(dialog, font, true);
    const std::vector<HWND> controls = TemplateControls(dialog);
    for (HWND control : controls)
        control->widget->setGeometry(AfxTemplateRect(*control->templateItem, dialog->dialogBase));
    // A control that fits itself to its text (a link) does so again with the new font.
    for (HWND control : controls)
        if (control->widget)
            AfxSendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialog->font), TRUE);
    // Told its size again, whether or not it changed, so that the layout follows, and with it
    // whatever the program itself fits to the window.
    if (QWidget* w = dialog->widget) {
        const WPARAM type = w->isMinimized() ? SIZE_MINIMIZED : w->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        AfxSendMessage(dialog, WM_SIZE, type, MAKELPARAM(w->width(), w->height()));
    }
}

int CDialog::DoModal()
{
    if (!Create())
        return -1;
    QWidget* w = m_hWnd->widget;
    w->setWindowModality(Qt::ApplicationModal);
    if (!m_ended) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (auto& seam = AfxGetSeams().runModal; seam && !m_ended)
        seam(*this);
    if (!m_ended) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    if (!m_leaveWindows)
        DestroyWindow();
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->hide();
    if (m_loop)
        static_cast<QEventLoop*>(m_loop)->quit();
}

BOOL CDialog::HandleInitDialog()
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT id, UINT code)
{
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    LRESULT r = 0;
    return AfxGetApp() && AfxGetApp()->DispatchFromTable(WM_COMMAND, code, id, 0, 0, &r);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (msg->hwnd != m_hWnd && !IsChild(target))
        return FALSE;
    return HandleDialogKey(*msg);
}

// The dialog manager's keys.
BOOL CDialog::HandleDialogKey(const MSG& msg)
{
    const Qt::KeyboardModifiers mods = AfxInputModifiers();
    const UINT vk = static_cast<UINT>(msg.wParam);
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (msg.message == WM_KEYDOWN && vk == VK_ESCAPE && plain) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    if (msg.message == WM_KEYDOWN && vk == VK_RETURN && !(mods & Qt::AltModifier)) {
        // A focused push button is clicked; elsewhere Enter is the default button's command.
        CWnd* focus = GetFocus();
        if (focus && focus->m_hWnd && focus->m_hWnd->kind == WndKind::Button && IsChild(focus)) {
            focus->SendMessage(BM_CLICK);
            return TRUE;
        }
        CWnd* ok = GetDlgItem(IDOK);
        if (!ok || ok->IsWindowEnabled())
            SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok ? ok->m_hWnd : nullptr));
        return TRUE;
    }
    if (msg.message == WM_KEYDOWN && vk == VK_F1 && plain) {
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return TRUE;
    }
    // The system menu from the keyboard: the menu key, Shift+F10, Alt+Space.
    const bool menuKey = vk == VK_APPS || (vk == VK_F10 && (mods & Qt::ShiftModifier)) ||
                         (msg.message == WM_SYSKEYDOWN && vk == VK_SPACE);
    if (menuKey && m_hWnd) {
        AfxTrackSystemMenuAtWindow(m_hWnd);
        return TRUE;
    }
    return FALSE;
}

// ---- application --------------------------------------------------------------------------

CWinApp::CWinApp(const char* appName) : m_appName(appName ? appName : "")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    std::free(const_cast<char*>(m_pszProfileName));
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

const CMessageTable& CWinApp::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CCmdTarget::GetMessageMap()).OnCommand(BN_CLICKED, ID_HELP, &CWinApp::OnHelp);
    return table;
}

CString AfxGetModuleFileName()
{
    if (auto& seam = AfxGetSeams().moduleFileName)
        return seam();
    // The kernel knows the program, in the file system's bytes. Qt's own answer is text: in a
    // folder whose name is no UTF-8 it names no file at all.
    char* path = realpath("/proc/self/exe", nullptr);
    CString file(path ? path : "");
    std::free(path);
    return file;
}

CString CWinApp::GetTitle() const
{
    if (!m_appName.IsEmpty())
        return m_appName;
    // The program file's name without its last extension. Programs on Linux are named in lower
    // case, so the title starts with a capital as a title does.
    const std::string path = AfxGetModuleFileName().Str();
    std::string base = path.substr(path.rfind('/') + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos)
        base.erase(dot);
    if (!base.empty() && base[0] >= 'a' && base[0] <= 'z')
        base[0] = static_cast<char>(base[0] - 'a' + 'A');
    return CString(base);
}

BOOL CWinApp::GetOption(const char* name, CString& value) const
{
    const auto it = m_options.find(name);
    if (it == m_options.end())
        return FALSE;
    value = it->second.empty() ? CString() : it->second.front();
    return TRUE;
}

void CWinApp::SetOption(const char* name, const CString& value)
{
    m_options[name] = {value};
}

BOOL CWinApp::GetOptionValues(const char* name, std::vector<CString>& values) const
{
    const auto it = m_options.find(name);
    if (it == m_options.end())
        return FALSE;
    values = it->second;
    return TRUE;
}

void CWinApp::SetOptionValues(const char* name, std::vector<CString> values)
{
    m_options[name] = std::move(values);
}

void CWinApp::OnHelp()
{
    CString page = m_helpFilePath;
    if (page.IsEmpty()) {
        const CString program = AfxGetModuleFileName();
        page = program.Left(program.ReverseFind('/') + 1) + GetTitle() + ".html";
    }
    struct stat info {};
    if (stat(page.GetString(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // Through the shell, which hears xdg-open's answer: where nothing opens a web page, the user
    // is told where the page is, to open it by hand.
    const auto opened = reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, "open", page, nullptr, nullptr, 1));
    if (opened <= 32)
        AfxMessageBox(CString("Er is geen programma gevonden dat de help kan tonen.\n\nDe help staat in:\n") + page,
                      MB_OK | MB_ICONINFORMATION);
}

// ---- resources ----------------------------------------------------------------------------

const CResourceSet& AfxGetResources()
{
    static const CResourceSet none{};
    return g_resources ? *g_resources : none;
}

const DialogTemplate* AfxFindDialogTemplate(int id)
{
    for (const DialogTemplate& t : AfxGetResources().dialogs)
        if (t.id == id)
            return &t;
    return nullptr;
}

BOOL AfxLoadString(UINT id, CString& text)
{
    for (const StringResource& s : AfxGetResources().strings) {
        if (static_cast<UINT>(s.id) == id) {
            text = s.text;
            return TRUE;
        }
    }
    text.Empty();
    return FALSE;
}

HICON AfxLoadIcon(UINT id)
{
    // Icons live for the whole run, as resources do.
    static std::map<UINT, std::unique_ptr<HICON__>> cache;
    if (auto it = cache.find(id); it != cache.end())
        return it->second.get();
    for (const IconResource& r : AfxGetResources().icons) {
        if (static_cast<UINT>(r.id) != id)
            continue;
        auto icon = std::make_unique<HICON__>();
        for (const ImageData& image : r.images) {
            QPixmap pixmap;
            if (pixmap.loadFromData(image.bytes, static_cast<uint>(image.size)))
                icon->icon.addPixmap(pixmap);
        }
        if (r.images.empty())
            for (const char* const* xpm : {r.xpmLarge, r.xpmSmall})
                if (xpm)
                    icon->icon.addPixmap(QPixmap(xpm));
        HICON h = icon.get();
        cache[id] = std::move(icon);
        return h;
    }
    return nullptr;
}

// ---- start-up -----------------------------------------------------------------------------

QPointer<QTranslator> g_qtDutch;

namespace {
int ShowOnScreen(const CString& text, const CString& caption, UINT type);
int ShowTaskOnScreen(const TASKDIALOGCONFIG& config, const CString& caption);

// The program's own texts are Dutch in every locale, so Qt's are made Dutch too (the file
// dialog and its overwrite question, the boxes' buttons, the text fields' menus), where Qt's
// translations are installed; without them they stay English.
void LoadQtDutch(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        g_qtDutch = translator;
    } else {
        delete translator;
    }
}

// The command line as AfxWinMain was given it, for a task without a window that starts the
// platform itself.
int g_argc = 0;
char** g_argv = nullptr;

QApplication* StartPlatform(int& argc, char** argv, const CResourceSet& resources, bool windows = true)
{
    g_resources = &resources;
    auto* app = AfxMakeApplication(argc, argv);
    LoadQtDutch(*app);
    // Qt sets the C library's number formats from the user's locale; the program's numbers
    // always use "." as decimal point.
    std::setlocale(LC_NUMERIC, "C");
    app->setQuitOnLastWindowClosed(false);
    AfxSetPlatformMessageBox(&ShowOnScreen);
    AfxSetPlatformTaskDialog(&ShowTaskOnScreen);
    AfxSetAppTitleSource([] { return AfxGetApp() ? AfxGetApp()->GetTitle() : CString(); });
    QCoreApplication::setApplicationVersion(
        QString::fromLatin1(resources.version.productVersion ? resources.version.productVersion : ""));
    if (resources.version.productName)
        QCoreApplication::setApplicationName(QString::fromLatin1(resources.version.internalName));
    // The desktop finds the program's entry and icon by this name (the window's app id).
    if (AfxGetApp() && AfxGetApp()->m_pszDesktopId)
        QGuiApplication::setDesktopFileName(QString::fromLatin1(AfxGetApp()->m_pszDesktopId));
    // Nothing to read aloud without a window; and no accessibility bus to wait for.
    if (windows)
        AfxStartAccessibility();
    return app;
}

// Whether the command line names a platform itself ("-platform offscreen").
bool PlatformGiven(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg == "-platform" || arg == "--platform" || arg.rfind("-platform=", 0) == 0 ||
            arg.rfind("--platform=", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

BOOL AfxStartPlatformWithoutWindow()
{
    if (QCoreApplication::instance())
        return TRUE;
    if (!g_argv || !g_resources)
        return FALSE;
    // A platform the user named is used; else the one that needs no display, so that the task
    // runs over ssh, from cron or in a build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !PlatformGiven(g_argc, g_argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int args = g_argc;
    return StartPlatform(args, g_argv, *g_resources, false) ? TRUE : FALSE;
}

int AfxWinMain(int argc, char** argv, const CResourceSet& resources)
{
    if (const int done = AfxParseCommandLine(argc, argv, resources); done >= 0)
        return done;
    g_argc = argc;
    g_argv = argv;
    g_resources = &resources;
    if (CWinApp* application = AfxGetApp()) {
        if (const int done = application->RunWithoutWindow(); done >= 0)
            return done;
    }
    static int args = argc;
    QApplication* app = StartPlatform(args, argv, resources);
    AfxEndWithTheSession(*app);
    int status = 0;
    if (CWinApp* application = AfxGetApp()) {
        application->InitInstance();
        status = application->ExitInstance();
    }
    // The program has ended its dialog, and with it saved and closed all it keeps. What is left
    // is memory and windows, which the system takes back at once when the process ends, far
    // faster than freeing them piece by piece (tens of ms with a large food database and day).
    std::fflush(nullptr);
    std::_Exit(status);
}

void AfxInitForTests(int argc, char** argv, const CResourceSet& resources)
{
    static int args = argc;
    StartPlatform(args, argv, resources);
}

namespace {

QWidget* BoxOwner(HWND parent)
{
    if (parent && parent->widget)
        return parent->widget.data();
    CWnd* owner = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    return owner && owner->m_hWnd && owner->m_hWnd->widget ? owner->m_hWnd->widget.data() : nullptr;
}

int ShowOnScreen(const CString& text, const CString& caption, UINT type)
{
    QMessageBox box(BoxOwner(nullptr));
    box.setWindowTitle(AfxToScreen(caption.View()));
    box.setText(AfxToScreen(text.View()));
    box.setTextFormat(Qt::PlainText);
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & 0xF) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (AfxDefaultAnswer(type)) {
    case IDNO:
        box.setDefaultButton(QMessageBox::No);
        break;
    case IDYES:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case IDCANCEL:
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    default:
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

// A message box whose Escape and close box end it without a button, where the task dialog
// allows that: a message box without a "Cancel" of its own would ignore both.
class TaskBox : public QMessageBox {
public:
    TaskBox(QWidget* parent, bool cancellable) : QMessageBox(parent), m_cancellable(cancellable) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_cancellable && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_cancellable) {
            event->ignore();
            return;
        }
        event->accept();
        reject();
    }

private:
    bool m_cancellable;
};

int ShowTaskOnScreen(const TASKDIALOGCONFIG& config, const CString& caption)
{
    const bool cancellable = (config.dwFlags & TDF_ALLOW_DIALOG_CANCELLATION) != 0;
    TaskBox box(BoxOwner(config.hwndParent), cancellable);
    box.setWindowTitle(AfxToScreen(caption.View()));
    box.setText(AfxToScreen(config.pszContent ? config.pszContent : ""));
    box.setTextFormat(Qt::PlainText);
    if (config.pszMainIcon == TD_WARNING_ICON)
        box.setIcon(QMessageBox::Warning);
    else if (config.pszMainIcon == TD_ERROR_ICON)
        box.setIcon(QMessageBox::Critical);
    else if (config.pszMainIcon == TD_INFORMATION_ICON)
        box.setIcon(QMessageBox::Information);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (UINT i = 0; i < config.cButtons; ++i) {
        const TASKDIALOG_BUTTON& button = config.pButtons[i];
        // One role for all keeps them in the order given; "&" gives each its Alt key.
        QPushButton* made =
            box.addButton(AfxToScreen(button.pszButtonText ? button.pszButtonText : ""), QMessageBox::ActionRole);
        buttons.emplace_back(made, button.nButtonID);
        if (button.nButtonID == config.nDefaultButton)
            box.setDefaultButton(made);
    }
    if (buttons.empty())
        box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    return buttons.empty() ? IDOK : IDCANCEL;
}

} // namespace
