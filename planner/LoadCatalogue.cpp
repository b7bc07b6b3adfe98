// Loading the food database into the main dialog's tables and category list.
//
// The file is read whole into one block, and the descriptions stay where they stand in it: a
// food costs a table entry (where its text starts, how long it is) and its points, not a heap
// string. The block and the tables are taken from the system in one piece (CLargeBlock).
//
// A missing database leaves the lists empty without a word; one that is there but cannot be
// read (no permission, a folder or a pipe in its place, a read error) is named in a message.
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueParser.h"
#include "daylog/AtomicFile.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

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

} // namespace

BOOL CDietDlg::LoadCatalogue()
{
    const CString& path = m_cataloguePath;
    const CCatalogueOpen file = CatalogueOpenFile(path.Str());
    if (file.status == CCatalogueOpen::Status::Unreadable)
        AfxMessageBox(CatalogueUnreadableText(path.Str(), file.error, file.type).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // What a change notice compares with (planner/Follow.cpp): none when there is no file.
    m_catalogueDigest = 0;
    if (file.status != CCatalogueOpen::Status::Opened)
        return FALSE;
    const int fd = file.fd;
    const std::size_t size = std::min(file.size, kCatalogueMaxFileBytes);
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
    int error = 0;
    const std::size_t length = CatalogueReadFile(fd, bytes, size, error);
    ::close(fd);
    // What was read before a read error still counts, as with a line-by-line read.
    if (error != 0)
        AfxMessageBox(CatalogueUnreadableText(path.Str(), error, 0).c_str(), MB_OK | MB_ICONEXCLAMATION);

    m_catalogueDigest = FileDigest(std::string_view(bytes, length));
    CatalogueFiller filler(*this, block);
    CCatalogueParser parser(filler);
    CatalogueForEachPiece(std::string_view(bytes, length), CCatalogueParser::kPieceBytes, [&](std::string_view piece) {
        filler.SetPiece(const_cast<char*>(piece.data()));
        parser.Feed(piece);
    });
    // The tables point into the block: it lives as long as the dialog.
    m_catalogueBlocks.push_back(std::move(block));
    return TRUE;
}
