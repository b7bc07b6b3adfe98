// The food database as the program holds it while it runs: the categories in file order, each
// with its foods' descriptions and points, and the search's form of the descriptions. No window
// code: the main window shows what this holds, and tests, benchmarks and the fuzzer load it
// without a display.
//
// The file is read whole into one block, and the descriptions stay where they stand in it: a
// food costs a table entry (where its text starts, how long it is) and its points, not a heap
// string. The block and the tables are taken from the system in one piece (CLargeBlock).
// Categories past the last table and foods past the end of their category's range are skipped
// whole, so nothing lands outside the tables and every description stays paired with its points.
#pragma once

#include "catalogue/CatalogueFile.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Collections.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

// What became of a load: the file opened (and read to its end, whatever it held), missing (no
// problem: the lists stay empty), or there but not readable (error and type say why, as
// CatalogueOpenFile gives them). A read error partway through keeps what was read before it and
// is told by readError.
struct CFoodTableLoad {
    enum class Status { Loaded, Missing, Unreadable };
    Status status = Status::Missing;
    int error = 0;
    mode_t type = 0;
    int readError = 0;
};

class CFoodTable {
public:
    static constexpr int kMaxCategories = kCatalogueMaxCategories;
    static constexpr int kMaxFoods = kCatalogueMaxFoods;

    CFoodTable() = default;
    CFoodTable(const CFoodTable&) = delete;
    CFoodTable& operator=(const CFoodTable&) = delete;

    // Appends what the file at path holds to the tables (empty at the first load). The digest,
    // when given, is taken of the bytes as read, before the parse rewrites them in place.
    using Digest = std::uint64_t (*)(std::string_view bytes);
    CFoodTableLoad Load(const std::string& path, Digest digest = nullptr);
    // The same from bytes already in memory, for the tests, the fuzzer and the benchmarks.
    void LoadBytes(std::string_view bytes, Digest digest = nullptr);
    // Forgets everything, as before the first load.
    void Clear();

    int CategoryCount() const { return m_categories.GetSize(); }
    const CString& Category(int category) const { return m_categories[category]; }
    int FoodCount(int category) const;
    CStringRef Food(int category, int food) const { return m_foods[category][food]; }
    // A food's place in the points table: food i of category c is at c * kMaxFoods + i.
    static int IndexOf(int category, int food) { return category * kMaxFoods + food; }
    static int CategoryOfIndex(int index) { return index / kMaxFoods; }
    static int FoodOfIndex(int index) { return index % kMaxFoods; }
    CStringRef FoodAt(int index) const { return Food(CategoryOfIndex(index), FoodOfIndex(index)); }
    double Points(int index) const { return m_points[index]; }
    double Points(int category, int food) const { return m_points[IndexOf(category, food)]; }
    // The digest of the bytes last loaded, to tell the file changed from the file rewritten as it
    // was; 0 when no file was loaded or no digest was asked for.
    std::uint64_t LoadedDigest() const { return m_digest; }

    // The search's form of a category's descriptions: UTF-8 in upper case without accents (and a
    // description with Ä, Ö or Ü also as German writes it without the dots, after a NUL), made for
    // a category the first time a search reaches it.
    const CPackedStringArray& FoldedFoods(int category);
    // Folds every category at once.
    void PrepareSearch();
    // For each folded description of a category (made with them), the letters its words start
    // with: bit 0 for A to bit 25 for Z, bit 26 for any digit, bit 27 for any other letter. Most
    // descriptions can be passed by without looking for a word at a word's start.
    const std::vector<std::uint32_t>& WordInitials(int category) const { return m_initials[category]; }
    static std::uint32_t InitialOf(char c);
    // A byte of a word in the folded form: a letter or a digit (any byte of a UTF-8 sequence, as
    // the folding leaves only letters there that have no plain form, such as ß).
    static bool InWord(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0x80;
    }

    // For each description, where the first food with exactly those bytes stands (an index of the
    // points table), in one look at the tables; a description no food has is left out.
    std::unordered_map<std::string_view, int> FirstOfEach(const std::vector<std::string_view>& descriptions) const;

private:
    friend class CFoodTableFiller;
    // Parses the bytes in the block (length of them, a NUL after) into the tables, which then
    // point into the block: it is kept as long as the table is.
    void Fill(CLargeBlock block, char* bytes, std::size_t length);

    CStringArray m_categories;
    CPackedStringArray m_foods[kMaxCategories];
    CBlockArray<double, kMaxCategories * kMaxFoods> m_points;
    CPackedStringArray m_foldedFoods[kMaxCategories];
    std::vector<std::uint32_t> m_initials[kMaxCategories];
    // The memory behind m_foods, m_points and m_foldedFoods: the food database's bytes and the
    // tables, and the folded texts.
    std::vector<CLargeBlock> m_blocks;
    CLargeBlock m_foldedBlock;
    std::uint64_t m_digest = 0;
};
