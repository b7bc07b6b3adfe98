// The task dialog on the screen: a box with the program's own buttons, in the order given, the
// default chosen by Return, each chosen by its Alt key, Escape and the close box cancelling only
// where allowed, and a screen reader hearing the box and its buttons by name.
#include "ToolkitTest.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The ids are what the task dialog hands back as its answer. The letter after each "&" is the
// button's Alt key: S, M and H, all different, so that a letter picks exactly one button.
constexpr TASKDIALOG_BUTTON kButtons[] = {{101, "&Samenvoegen"}, {102, "&Mijn versie"}, {103, "&Hun versie"}};

// The returned copy stays valid after the call because its pointers refer to string literals and
// to the static kButtons. The flags alone decide whether cancelling is allowed; the window title
// is left for the test to set.
TASKDIALOGCONFIG Config(DWORD flags)
{
    TASKDIALOGCONFIG config;
    config.dwFlags = flags;
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = "Deze dag is gewijzigd. Toch opslaan?";
    config.cButtons = 3;
    config.pButtons = kButtons;
    config.nDefaultButton = 101;
    return config;
}

// Shows the box on the (offscreen) screen and runs `act` on it once it is open; returns the
// box's answer.
int ShowAnd(const TASKDIALOGCONFIG& config, const std::function<void(QMessageBox&)>& act)
{
    QTimer timer;
    bool acted = false;
    // TaskDialogIndirect does not return until the box is answered, so the test has to act from
    // within the box's own event loop. The timer ticks there every 10 ms until it finds the box
    // open.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || acted)
            return;
        // Set before act runs: act may process events itself, and a further tick would then act on
        // the box a second time.
        acted = true;
        box->activateWindow();
        // The tests send their keys to QApplication::focusWidget(), which is null while no window
        // of the application is active.
        QApplication::setActiveWindow(box);
        act(*box);
    });
    timer.start(10);
    // Must come after the test has made its SeamRecorder; ShowAnd does not put the old value back,
    // as it does with the platform function below.
    AfxGetSeams().taskDialog = nullptr;
    int button = 0;
    const AfxTaskDialogShow before = AfxSetPlatformTaskDialog(&ShowTaskDialogOnScreen);
    const HRESULT result = TaskDialogIndirect(&config, &button);
    AfxSetPlatformTaskDialog(before);
    EXPECT_EQ(result, S_OK);
    // Fails when the call came back without a box ever having been open, even if the answer
    // happens to be the expected one.
    EXPECT_TRUE(acted);
    return button;
}

std::string Plain(const QAbstractButton* button)
{
    return button->text().toStdString();
}

TEST(TaskDialog, ItsButtonsStandInTheirOrderWithTheDefaultFocused)
{
    SeamRecorder seams;
    TASKDIALOGCONFIG config = Config(TDF_ALLOW_DIALOG_CANCELLATION);
    config.pszWindowTitle = "Minvaro";
    const int answer = ShowAnd(config, [](QMessageBox& box) {
        std::vector<QPushButton*> buttons;
        for (QAbstractButton* b : box.buttons())
            buttons.push_back(qobject_cast<QPushButton*>(b));
        ASSERT_EQ(buttons.size(), 3u);
        // The order of box.buttons() need not be the order on the screen, so the buttons are
        // sorted by their left edge, measured in the window's coordinates.
        std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
            return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
        });
        EXPECT_EQ(Plain(buttons[0]), "&Samenvoegen");
        EXPECT_EQ(Plain(buttons[1]), "&Mijn versie");
        EXPECT_EQ(Plain(buttons[2]), "&Hun versie");
        EXPECT_TRUE(buttons[0]->isDefault());
        EXPECT_EQ(box.text().toStdString(), "Deze dag is gewijzigd. Toch opslaan?");
        EXPECT_EQ(box.windowTitle().toStdString(), "Minvaro");
        // A screen reader hears an alert, and each button by its text without the "&".
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::AlertMessage);
        std::vector<std::string> names;
        for (QPushButton* b : buttons) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b);
            EXPECT_EQ(button->role(), QAccessible::Button);
            names.push_back(button->text(QAccessible::Name).toStdString());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Samenvoegen", "Mijn versie", "Hun versie"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(answer, 101);
}

TEST(TaskDialog, AltAndALetterChoosesItsButton)
{
    SeamRecorder seams;
    for (const auto& [key, id] : {std::pair{Qt::Key_M, 102}, std::pair{Qt::Key_H, 103}, std::pair{Qt::Key_S, 101}}) {
        // The key is copied into a capture of its own, since a structured binding cannot be
        // captured directly in every C++ standard. M and H must give 102 and 103, which the
        // default, 101, could not produce by accident.
        const int answer = ShowAnd(Config(TDF_ALLOW_DIALOG_CANCELLATION), [key = key](QMessageBox&) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        });
        EXPECT_EQ(answer, id);
    }
}

TEST(TaskDialog, EscapeAndTheCloseBoxCancelOnlyWhereAllowed)
{
    SeamRecorder seams;
    EXPECT_EQ(ShowAnd(Config(TDF_ALLOW_DIALOG_CANCELLATION),
                      [](QMessageBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }),
              IDCANCEL);
    EXPECT_EQ(ShowAnd(Config(TDF_ALLOW_DIALOG_CANCELLATION),
                      [](QMessageBox& box) {
                          QCloseEvent close;
                          // Delivered at once, as the close event that the title bar's close box
                          // would cause.
                          QCoreApplication::sendEvent(&box, &close);
                      }),
              IDCANCEL);
    // Without cancellation only a button ends it.
    EXPECT_EQ(ShowAnd(Config(0),
                      [](QMessageBox& box) {
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                          QCloseEvent close;
                          QCoreApplication::sendEvent(&box, &close);
                          // Both attempts have been handled by now, so a box still visible has
                          // refused both. The click that follows gives 103, which is neither
                          // IDCANCEL nor the default 101.
                          EXPECT_TRUE(box.isVisible());
                          for (QAbstractButton* button : box.buttons())
                              if (button->text() == "&Hun versie")
                                  button->click();
                      }),
              103);
}

TEST(TaskDialog, WhileTheSessionEndsNobodyAnswers)
{
    SeamRecorder seams;
    AfxSetSessionEnding(true);
    int button = 0;
    TASKDIALOGCONFIG cancellable = Config(TDF_ALLOW_DIALOG_CANCELLATION);
    // Called directly, not through ShowAnd, which expects a box to open. With cancelling allowed
    // the answer is IDCANCEL; without it, the default button, 101.
    EXPECT_EQ(TaskDialogIndirect(&cancellable, &button), S_OK);
    EXPECT_EQ(button, IDCANCEL);
    TASKDIALOGCONFIG fixed = Config(0);
    EXPECT_EQ(TaskDialogIndirect(&fixed, &button), S_OK);
    EXPECT_EQ(button, 101);
    // The flag outlives the test, so it is cleared for the tests that follow.
    AfxSetSessionEnding(false);
    EXPECT_TRUE(seams.TakeBoxes().empty());
    // What the platform does not offer here is refused.
    BOOL checked = FALSE;
    // The same config was accepted above; what is added here is the pointer for a check box's
    // state.
    EXPECT_EQ(TaskDialogIndirect(&fixed, &button, nullptr, &checked), E_INVALIDARG);
}

} // namespace
