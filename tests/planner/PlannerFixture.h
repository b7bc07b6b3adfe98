// The main dialog on screen (offscreen), driven by real mouse and key events, with the search
// position every run of the program starts with.
#pragma once

#include "support/DietDlgFixture.h"

#include <QApplication>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

class PlannerTest : public DietDlgTest {
protected:
    void SetUp() override;
    // Starts the dialog on this food database (and an empty day log) and shows it.

    void Click(CWnd& button);
    void ClickRow(CListBox& list, int row);
    void ClickRow(CListCtrl& list, int row);
    // A user's double-click: a click, then the double-click itself.
    void DoubleClickRow(CListBox& list, int row);
    void DoubleClickRow(CListCtrl& list, int row);
    // Focuses the edit and types the text (UTF-8) key by key.
    void Type(CEdit& edit, const std::string& text);
    void PressEnterIn(CWnd& control);
    // A key pressed where the focus is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static bool HasFocus(const CWnd& control) { return QApplication::focusWidget() == WidgetOf(&control); }

    using Row = std::pair<std::string, std::string>;
    std::vector<Row> DayRows() const;
    std::vector<std::string> Foods() const;
    std::vector<std::string> Categories() const;
    // The selected category and food, as the user sees them (-1: none).
    std::pair<int, int> Shown() const;
    // The category of the file chosen and the food selected in it, as "Zoek" shows a match, also
    // while the matches as the user types stand above the categories (-1: none).
    std::pair<int, int> InItsCategory() const;
};
