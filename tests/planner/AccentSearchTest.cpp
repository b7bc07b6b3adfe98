// The search does not mind accents or diaereses, in either encoding of the food database, and
// takes Ä, Ö and Ü also as German writes them without the dots.
#include "PlannerFixture.h"

namespace {

const char* const kUtf8 = "[Zuivel]\n"
                          "\"Cr\xC3\xA8me fra\xC3\xAE"
                          "che\" 4\n"
                          "\"Mosli\" 1\n"
                          "[Granen]\n"
                          "\"Ma\xC3\xAFs, 1 kolf\" 3\n"
                          "\"M\xC3\xBCsli, 1 kom\" 7.2\n"
                          "\"Kn\xC3\xA4"
                          "ckebr\xC3\xB6"
                          "d\" 1.4\n";
// The same in Windows-1252.
const char* const k1252 = "[Zuivel]\n"
                          "\"Cr\xE8me fra\xEE"
                          "che\" 4\n"
                          "\"Mosli\" 1\n"
                          "[Granen]\n"
                          "\"Ma\xEFs, 1 kolf\" 3\n"
                          "\"M\xFCsli, 1 kom\" 7.2\n"
                          "\"Kn\xE4"
                          "ckebr\xF6"
                          "d\" 1.4\n";

class AccentSearchTest : public PlannerTest, public testing::WithParamInterface<const char*> {
protected:
    std::pair<int, int> Search(const std::string& text)
    {
        EditOf(*dlg, IDC_SEARCH_TEXT).SetWindowText(text.c_str());
        Click(ItemOf(*dlg, IDC_SEARCH));
        return InItsCategory();
    }
};

TEST_P(AccentSearchTest, LettersMatchWhateverTheirAccents)
{
    const struct {
        const char* text;
        std::pair<int, int> found;
    } cases[] = {
        {"creme", {0, 0}},
        {"CREME FRAICHE", {0, 0}},
        {"cr\xC3\xA9m\xC3\xA9", {0, 0}}, // other accents on the same letters
        {"mais", {1, 0}},
        {"musli", {1, 1}},
        {"muesli", {1, 1}},
        {"M\xC3\xBCsli", {1, 1}},
        {"knackebrod", {1, 2}},
        {"knaeckebroed", {1, 2}},
        {"mosli", {0, 1}}, // an o is not an ü
        {"moesli", {-1, -1}},
        {"mues", {1, 1}},
    };
    StartWith(GetParam());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SelectAndNotify(IDC_CATEGORY_LIST, -1);
        EXPECT_EQ(Search(c.text), c.found);
    }
}

TEST_P(AccentSearchTest, TheSameTextGoesOnFromTheLastMatch)
{
    StartWith(GetParam());
    // Müsli is kept in two forms; it is still one food, found once.
    EXPECT_EQ(Search("sli"), std::make_pair(0, 1));
    EXPECT_EQ(Search("sli"), std::make_pair(1, 1));
    SelectAndNotify(IDC_CATEGORY_LIST, -1);
    EXPECT_EQ(Search("SLI"), std::make_pair(-1, -1));
}

INSTANTIATE_TEST_SUITE_P(Encodings, AccentSearchTest, testing::Values(kUtf8, k1252),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.param == kUtf8 ? "Utf8" : "Windows1252";
                         });

} // namespace
