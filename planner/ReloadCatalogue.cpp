// Reading the food database again after the program changed it: every table points into the
// blocks of the load before, so all of it goes, and the file is loaded as at start.
#include "planner/DietDlg.h"

void CDietDlg::ReloadCatalogue()
{
    for (CPackedStringArray& foods : m_foods)
        foods = CPackedStringArray();
    for (CPackedStringArray& folded : m_foldedFoods)
        folded = CPackedStringArray();
    m_points.Attach(nullptr);
    m_categories.RemoveAll();
    m_foodList.ResetContent();
    m_categoryList.ResetContent();
    m_oftenFoods.clear(); // they point into the tables that go
    m_foldedBlock = CLargeBlock();
    m_catalogueBlocks.clear();
    LoadCatalogue();
    ShowOftenEaten();
}
