// Loading the food database into the main dialog's tables and category list.
#include "CatalogueParser.h"
#include "app/DietDlg.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// Opens the database only if it is a regular file: a pipe would block the start for good and a
// device such as /dev/zero would feed it for minutes. Anything else counts as no database.
FILE* OpenRegularFile(const CString& path)
{
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

BOOL CDietDlg::LoadCatalogue()
{
    const CString path = m_appDir + "minvaroDB.txt";
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenRegularFile(path), std::fclose);
    if (!file)
        return FALSE;
    CatalogueFiller filler(*this);
    CCatalogueParser parser(filler);
    char buffer[CCatalogueParser::kPieceBytes + 1];
    while (std::fgets(buffer, sizeof buffer, file.get()))
        parser.Feed(std::string_view(buffer, std::strlen(buffer)));
    return TRUE;
}
