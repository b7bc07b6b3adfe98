// Loading the food database into the main dialog's tables and category list.
//
// The file is read whole into one block, and the descriptions stay where they stand in it: a
// food costs a table entry (where its text starts, how long it is) and its points, not a heap
// string. The block and the tables are taken from the system in one piece (CLargeBlock).
#include "app/DietDlg.h"
#include "catalogue/CatalogueParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than 100 categories of 1000 foods of the longest lines can fill; what lies past it in
// a larger file is not read.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

// Fills the dialog's tables. Categories past the last table and foods past the end of their
// category's range are skipped whole, so nothing lands outside the tables and every
// description stays paired with its points.
class CatalogueFiller : public CCatalogueParser::Sink {
public:
    CatalogueFiller(CDietDlg& dlg, CLargeBlock& block) : m_dlg(dlg), m_block(block) {}

    // The piece being parsed, in the block: a description that had to be copied to take its
    // quotes out goes back over the piece's own bytes, which it is never longer than.
    void SetPiece(char* piece) { m_piece = piece; }

    void OnCategory(std::string_view name) override
    {
        const int count = m_dlg.m_categories.GetSize();
        m_current = count < CDietDlg::kMaxCategories ? count : -1;
        if (m_current < 0)
            return;
        auto* table = static_cast<CPackedStringArray::Entry*>(
            m_block.Take(sizeof(CPackedStringArray::Entry) * CDietDlg::kMaxFoods));
        m_dlg.m_foods[m_current].Attach(m_block.Data(), table, CDietDlg::kMaxFoods);
        m_dlg.m_categories.Add(CString(name));
        m_dlg.m_categoryList.AddString(CString(name));
    }

    void OnFood(std::string_view description, double points) override
    {
        if (m_current < 0)
            return;
        CPackedStringArray& foods = m_dlg.m_foods[m_current];
        if (foods.GetSize() >= CDietDlg::kMaxFoods)
            return;
        char* text = m_piece;
        if (description.data() >= m_block.Data() && description.data() < m_block.Data() + m_block.Size())
            text = const_cast<char*>(description.data());
        else
            std::memmove(text, description.data(), description.size());
        // The byte after a description is its closing quote, no longer needed.
        text[description.size()] = '\0';
        m_dlg.m_points.SetAt(m_current * CDietDlg::kMaxFoods + foods.GetSize(), points);
        foods.Add(text, description.size());
    }

private:
    CDietDlg& m_dlg;
    CLargeBlock& m_block;
    char* m_piece = nullptr;
    int m_current = -1;
};

// Opens the database only if it is a regular file: a pipe would block the start for good and a
// device such as /dev/zero would feed it for minutes. Anything else counts as no database.
int OpenRegularFile(const CString& path, struct stat& st)
{
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to size bytes; fewer when the file has fewer (it may have shrunk since it was
// measured), or when reading fails partway: what was read counts, as with a line-by-line read.
std::size_t ReadAll(int fd, char* to, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

BOOL CDietDlg::LoadCatalogue()
{
    const CString path = m_appDir + "minvaroDB.txt";
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0)
        return FALSE;
    const std::size_t size = std::min(static_cast<std::size_t>(st.st_size), kMaxFileBytes);
    // The tables of the categories this file can still add, the points table if there is none
    // yet, and the file's bytes with a NUL after them.
    const std::size_t tables = sizeof(CPackedStringArray::Entry) * kMaxFoods *
                                   static_cast<std::size_t>(kMaxCategories - m_categories.GetSize()) +
                               (m_points.Data() ? 0 : sizeof(double) * decltype(m_points)::kSize) + 256;
    CLargeBlock block(tables + size + 1);
    if (!block.Data()) {
        ::close(fd);
        return FALSE;
    }
    if (!m_points.Data())
        m_points.Attach(static_cast<double*>(block.Take(sizeof(double) * decltype(m_points)::kSize)));
    char* bytes = static_cast<char*>(block.Take(size + 1));
    const std::size_t length = ReadAll(fd, bytes, size);
    ::close(fd);

    CatalogueFiller filler(*this, block);
    CCatalogueParser parser(filler);
    ForEachPiece(std::string_view(bytes, length), CCatalogueParser::kPieceBytes, [&](std::string_view piece) {
        filler.SetPiece(const_cast<char*>(piece.data()));
        parser.Feed(piece);
    });
    // The tables point into the block: it lives as long as the dialog.
    m_catalogueBlocks.push_back(std::move(block));
    return TRUE;
}
