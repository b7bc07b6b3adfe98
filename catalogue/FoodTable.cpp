#include "FoodTable.h"

#include "CatalogueFile.h"
#include "CatalogueParser.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

// Far more than 100 categories of 1000 foods of the longest lines can fill; what lies past it in
// a larger file is not read.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

// Descriptions and search texts are compared in one form: UTF-8 in upper case without accents,
// so that "creme" finds "Crème brûlée" whether the food database was written in UTF-8 or in
// Windows-1252. A description with Ä, Ö or Ü is also kept as German writes it without the
// dots, after a NUL (which no search text holds), so that both "musli" and "muesli" find
// "Müsli".
std::string Folded(std::string_view text)
{
    std::string folded = AfxFoldForSearch(text);
    if (AfxHasUmlaut(text)) {
        folded += '\0';
        folded += AfxFoldForSearch(text, true);
    }
    return folded;
}

} // namespace

// Fills the tables from the parser's callbacks.
class CFoodTableFiller : public CCatalogueParser::Sink {
public:
    CFoodTableFiller(CFoodTable& table, CLargeBlock& block) : m_table(table), m_block(block) {}

    // The piece being parsed, in the block: a description that had to be copied to take its
    // quotes out goes back over the piece's own bytes, which it is never longer than.
    void SetPiece(char* piece) { m_piece = piece; }

    void OnCategory(std::string_view name) override
    {
        const int count = m_table.m_categories.GetSize();
        m_current = count < CFoodTable::kMaxCategories ? count : -1;
        if (m_current < 0)
            return;
        auto* entries = static_cast<CPackedStringArray::Entry*>(
            m_block.Take(sizeof(CPackedStringArray::Entry) * CFoodTable::kMaxFoods));
        m_table.m_foods[m_current].Attach(m_block.Data(), entries, CFoodTable::kMaxFoods);
        m_table.m_categories.Add(CString(name));
    }

    void OnFood(std::string_view description, double points) override
    {
        if (m_current < 0)
            return;
        CPackedStringArray& foods = m_table.m_foods[m_current];
        if (foods.GetSize() >= CFoodTable::kMaxFoods)
            return;
        char* text = m_piece;
        if (description.data() >= m_block.Data() && description.data() < m_block.Data() + m_block.Size())
            text = const_cast<char*>(description.data());
        else
            std::memmove(text, description.data(), description.size());
        // The byte after a description is its closing quote, no longer needed.
        text[description.size()] = '\0';
        m_table.m_points.SetAt(CFoodTable::IndexOf(m_current, foods.GetSize()), points);
        foods.Add(text, description.size());
    }

private:
    CFoodTable& m_table;
    CLargeBlock& m_block;
    char* m_piece = nullptr;
    int m_current = -1;
};

namespace {

// A block with room for the tables the file can still add, the points table where there is none
// yet, and size bytes with a NUL after them; the bytes' place is returned in bytes.
CLargeBlock TablesAndBytes(std::size_t categoriesLeft, bool needsPoints, std::size_t size, char*& bytes,
                           double*& points)
{
    const std::size_t tables = sizeof(CPackedStringArray::Entry) * CFoodTable::kMaxFoods * categoriesLeft +
                               (needsPoints ? sizeof(double) * CFoodTable::kMaxCategories * CFoodTable::kMaxFoods : 0) +
                               256;
    CLargeBlock block(tables + size + 1);
    points = nullptr;
    bytes = nullptr;
    if (!block.Data())
        return block;
    if (needsPoints)
        points = static_cast<double*>(block.Take(sizeof(double) * CFoodTable::kMaxCategories * CFoodTable::kMaxFoods));
    bytes = static_cast<char*>(block.Take(size + 1));
    return block;
}

} // namespace

int CFoodTable::FoodCount(int category) const
{
    return category >= 0 && category < kMaxCategories ? m_foods[category].GetSize() : 0;
}

CFoodTableLoad CFoodTable::Load(const std::string& path, Digest digest)
{
    CFoodTableLoad result;
    const CCatalogueOpen file = CatalogueOpenFile(path);
    m_digest = 0;
    if (file.status != CCatalogueOpen::Status::Opened) {
        result.status = file.status == CCatalogueOpen::Status::Missing ? CFoodTableLoad::Status::Missing
                                                                       : CFoodTableLoad::Status::Unreadable;
        result.error = file.error;
        result.type = file.type;
        return result;
    }
    const std::size_t size = std::min(file.size, kMaxFileBytes);
    char* bytes = nullptr;
    double* points = nullptr;
    CLargeBlock block = TablesAndBytes(static_cast<std::size_t>(kMaxCategories - m_categories.GetSize()),
                                       !m_points.Data(), size, bytes, points);
    if (!block.Data()) {
        ::close(file.fd);
        result.status = CFoodTableLoad::Status::Loaded;
        return result;
    }
    if (points)
        m_points.Attach(points);
    const std::size_t length = CatalogueReadFile(file.fd, bytes, size, result.readError);
    ::close(file.fd);
    result.status = CFoodTableLoad::Status::Loaded;
    m_digest = digest ? digest(std::string_view(bytes, length)) : 0;
    Fill(std::move(block), bytes, length);
    return result;
}

void CFoodTable::LoadBytes(std::string_view source, Digest digest)
{
    char* bytes = nullptr;
    double* points = nullptr;
    CLargeBlock block = TablesAndBytes(static_cast<std::size_t>(kMaxCategories - m_categories.GetSize()),
                                       !m_points.Data(), source.size(), bytes, points);
    if (!block.Data())
        return;
    if (points)
        m_points.Attach(points);
    std::memcpy(bytes, source.data(), source.size());
    bytes[source.size()] = '\0';
    m_digest = digest ? digest(source) : 0;
    Fill(std::move(block), bytes, source.size());
}

void CFoodTable::Fill(CLargeBlock block, char* bytes, std::size_t length)
{
    CFoodTableFiller filler(*this, block);
    CCatalogueParser parser(filler);
    CatalogueForEachPiece(std::string_view(bytes, length), CCatalogueParser::kPieceBytes, [&](std::string_view piece) {
        filler.SetPiece(const_cast<char*>(piece.data()));
        parser.Feed(piece);
    });
    m_blocks.push_back(std::move(block));
}

void CFoodTable::Clear()
{
    for (CPackedStringArray& foods : m_foods)
        foods = CPackedStringArray();
    for (CPackedStringArray& folded : m_foldedFoods)
        folded = CPackedStringArray();
    for (std::vector<std::uint32_t>& initials : m_initials)
        initials = {};
    m_points.Attach(nullptr);
    m_categories.RemoveAll();
    m_foldedBlock = CLargeBlock();
    m_blocks.clear();
    m_digest = 0;
}

const CPackedStringArray& CFoodTable::FoldedFoods(int category)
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
    std::vector<std::uint32_t>& initials = m_initials[category];
    initials.assign(static_cast<std::size_t>(foods.GetSize()), 0);
    for (int i = 0; i < foods.GetSize(); ++i) {
        const std::string_view text = foods[i].View();
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Plain ASCII, nearly every description, folds byte by byte in place; the rest as any text.
        std::string other;
        if (!ascii)
            other = Folded(text);
        const std::size_t length = ascii ? text.size() : other.size();
        auto* to = static_cast<char*>(m_foldedBlock.Take(length + 1, 1));
        if (!to)
            break;
        if (ascii)
            std::transform(text.begin(), text.end(), to,
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
        else
            std::memcpy(to, other.data(), length);
        to[length] = '\0';
        folded.Add(to, length);
        std::uint32_t& letters = initials[static_cast<std::size_t>(i)];
        for (std::size_t at = 0; at < length; ++at)
            if (InWord(to[at]) && (at == 0 || !InWord(to[at - 1])))
                letters |= InitialOf(to[at]);
    }
    return folded;
}

std::uint32_t CFoodTable::InitialOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return 1u << (c - 'A');
    if (c >= '0' && c <= '9')
        return 1u << 26;
    return 1u << 27;
}

void CFoodTable::PrepareSearch()
{
    for (int c = 0; c < m_categories.GetSize() && c < kMaxCategories; ++c)
        FoldedFoods(c);
}

std::unordered_map<std::string_view, int>
CFoodTable::FirstOfEach(const std::vector<std::string_view>& descriptions) const
{
    // One look at the tables, and only at descriptions of a length one of those asked for has.
    std::unordered_map<std::string_view, int> where;
    std::vector<bool> lengths;
    for (const std::string_view description : descriptions) {
        where.emplace(description, -1);
        if (lengths.size() <= description.size())
            lengths.resize(description.size() + 1);
        lengths[description.size()] = true;
    }
    std::size_t unplaced = where.size();
    for (int c = 0; c < std::min(m_categories.GetSize(), kMaxCategories) && unplaced > 0; ++c) {
        const CPackedStringArray& foods = m_foods[c];
        for (int f = 0; f < foods.GetSize() && unplaced > 0; ++f) {
            const std::string_view text = foods[f].View();
            if (text.size() >= lengths.size() || !lengths[text.size()])
                continue;
            const auto found = where.find(text);
            if (found != where.end() && found->second < 0) {
                found->second = IndexOf(c, f);
                --unplaced;
            }
        }
    }
    std::erase_if(where, [](const auto& entry) { return entry.second < 0; });
    return where;
}
