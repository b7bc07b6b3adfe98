// Finding foods by a piece of their description, across all categories, match after match.
#include "planner/DietDlg.h"

#include "toolkit/Desktop.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cstring>

CString CDietDlg::s_lastSearch;
int CDietDlg::s_searchCategory = 0;
int CDietDlg::s_searchFood = 0;

namespace {

// Descriptions and search texts are compared in one form: UTF-8 in upper case without accents,
// so that "creme" finds "Crème brûlée" whether the food database was written in UTF-8 or in
// Windows-1252. A description with Ä, Ö or Ü is also kept as German writes it without the
// dots, after a NUL (which no search text holds), so that both "musli" and "muesli" find
// "Müsli".
CString Folded(const CString& text)
{
    std::string folded = AfxFoldForSearch(text.View());
    if (AfxHasUmlaut(text.View())) {
        folded += '\0';
        folded += AfxFoldForSearch(text.View(), true);
    }
    return CString(std::move(folded));
}

} // namespace

const CPackedStringArray& CDietDlg::FoldedFoods(int category)
{
    const CPackedStringArray& foods = m_foods[category];
    CPackedStringArray& folded = m_foldedFoods[category];
    if (folded.IsAttached() || foods.GetSize() == 0)
        return folded;
    if (!m_foldedBlock.Data()) {
        // Room for every category's folded texts at once: a Windows-1252 byte can take up to
        // three in UTF-8, twice over for a text with umlauts. Only what is written takes memory.
        std::size_t bytes = 0;
        for (const CPackedStringArray& texts : m_foods)
            for (int i = 0; i < texts.GetSize(); ++i)
                bytes += 7 * static_cast<std::size_t>(texts[i].GetLength()) + 2;
        const std::size_t tables = sizeof(CPackedStringArray::Entry) * kMaxFoods * kMaxCategories;
        m_foldedBlock = CLargeBlock(tables + bytes + 16 * kMaxCategories + 16);
        if (!m_foldedBlock.Data())
            return folded; // no memory: this category finds nothing
    }
    auto* table =
        static_cast<CPackedStringArray::Entry*>(m_foldedBlock.Take(sizeof(CPackedStringArray::Entry) * kMaxFoods));
    folded.Attach(m_foldedBlock.Data(), table, kMaxFoods);
    for (int i = 0; i < foods.GetSize(); ++i) {
        const std::string_view text = foods[i].View();
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Plain ASCII, nearly every description, folds byte by byte in place; the rest as any text.
        CString other;
        if (!ascii)
            other = Folded(CString(text));
        const std::size_t length = ascii ? text.size() : static_cast<std::size_t>(other.GetLength());
        auto* to = static_cast<char*>(m_foldedBlock.Take(length + 1, 1));
        if (!to)
            break;
        if (ascii)
            std::transform(text.begin(), text.end(), to,
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
        else
            std::memcpy(to, other.GetString(), length);
        folded.Add(to, length);
    }
    return folded;
}

void CDietDlg::PrepareSearch()
{
    for (int c = 0; c < m_categories.GetSize() && c < kMaxCategories; ++c)
        FoldedFoods(c);
}

void CDietDlg::OnSearch()
{
    CString text;
    m_searchEdit.GetWindowText(text);
    const CString wanted(AfxFoldForSearch(text.View()));
    // The same text, in whatever case, goes on from the last match; another text starts over.
    const bool goingOn = wanted == s_lastSearch && (s_searchCategory > 0 || s_searchFood > 0);
    if (!(wanted == s_lastSearch)) {
        s_lastSearch = wanted;
        s_searchCategory = 0;
        s_searchFood = 0;
    }

    // The categories of the file only: "Vaak gegeten" holds nothing they do not.
    const int categories = std::min(m_categories.GetSize(), kMaxCategories);
    for (int c = s_searchCategory; c < categories; ++c) {
        const CPackedStringArray& foods = FoldedFoods(c);
        for (int i = c == s_searchCategory ? s_searchFood : 0; i < foods.GetSize(); ++i) {
            if (foods[i].View().find(wanted.View()) == std::string_view::npos)
                continue;
            // Shown as if the user had clicked them, so the food can be added at once.
            m_categoryList.SetCurSel(ItemOfCategory(c));
            OnSelectCategory();
            m_foodList.SetCurSel(i);
            s_searchCategory = c;
            s_searchFood = i + 1;
            return;
        }
    }
    // No wrap-around: the same text finds nothing more until it changes or Reset is pressed.
    s_searchCategory = categories;
    s_searchFood = 0;
    // Nothing (more) found: a sound, and the text selected so that the next one is typed over
    // it. The lists keep what they show.
    MessageBeep(MB_ICONEXCLAMATION);
    // A screen reader reads the selected text itself.
    AfxAnnounce(goingOn ? "Niets meer gevonden" : "Niets gevonden");
    m_searchEdit.SetFocus();
    m_searchEdit.SetSel(0, -1);
}

BOOL CDietDlg::OnSearchKey(UINT key)
{
    const CWnd* focus = GetFocus();
    if (key != VK_ESCAPE || !focus || !m_searchEdit.m_hWnd || focus->m_hWnd != m_searchEdit.m_hWnd)
        return FALSE;
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    // Escape pressed to clear the field must not end the program; in an empty field it does,
    // as everywhere else in the window.
    if (m_searchEdit.GetWindowTextLength() == 0)
        return FALSE;
    m_searchEdit.SetWindowText("");
    return TRUE;
}

void CDietDlg::OnResetSearch()
{
    s_searchCategory = 0;
    s_searchFood = 0;
    m_categoryList.SetCurSel(ItemOfCategory(0));
    OnSelectCategory();
    m_foodList.SetCurSel(0);
}
