// Loading the food database into the main dialog's tables and category list.
#include "CatalogueParser.h"
#include "app/DietDlg.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Fills the dialog's fixed tables. Categories past the last table and foods past the end of
// their category's range are skipped whole, so nothing lands outside the tables and every
// description stays paired with its points.
class CatalogueFiller : public CCatalogueParser::Sink {
public:
    explicit CatalogueFiller(CDietDlg& dlg) : m_dlg(dlg) {}

    void OnCategory(std::string_view name) override
    {
        m_current = m_dlg.m_categories.GetSize() < CDietDlg::kMaxCategories ? m_dlg.m_categories.GetSize() : -1;
        if (m_current < 0)
            return;
        m_dlg.m_categories.Add(CString(name));
        m_dlg.m_categoryList.AddString(CString(name));
    }

    void OnFood(std::string_view description, double points) override
    {
        if (m_current < 0)
            return;
        CStringArray& foods = m_dlg.m_foods[m_current];
        if (foods.GetSize() >= CDietDlg::kMaxFoods)
            return;
        m_dlg.m_points[m_current * CDietDlg::kMaxFoods + foods.GetSize()] = points;
        foods.Add(CString(description));
    }

private:
    CDietDlg& m_dlg;
    int m_current = -1;
};

} // namespace

BOOL CDietDlg::LoadCatalogue()
{
    const CString path = m_appDir + "minvaroDB.txt";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file)
        return FALSE;
    CatalogueFiller filler(*this);
    CCatalogueParser parser(filler);
    char buffer[CCatalogueParser::kPieceBytes + 1];
    while (std::fgets(buffer, sizeof buffer, file.get()))
        parser.Feed(std::string_view(buffer, std::strlen(buffer)));
    return TRUE;
}
