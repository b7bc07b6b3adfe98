// Finding foods by a piece of their description: the walk from match to match, Reset, Enter,
// and what counts as a match.
#include "PlannerFixture.h"

#include "toolkit/core/Encoding.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Category 0 holds Appel as food 0, category 2 Appelmoes as food 3.
const char* const kSearchCatalogue = "[Fruit]\n"
                                     "\"Appel\" 0.5\n"
                                     "\"Banaan\" 1\n"
                                     "\"Peer\" 0.5\n"
                                     "[Brood]\n"
                                     "\"Bruin brood\" 1.5\n"
                                     "\"Wit brood\" 1.5\n"
                                     "[Toetjes]\n"
                                     "\"Vla\" 2\n"
                                     "\"Yoghurt\" 1\n"
                                     "\"Pudding\" 2\n"
                                     "\"Appelmoes\" 1\n"
                                     "\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\" 4\n";

// The same catalogue as a Windows editor would have saved it.
std::string In1252(const std::string& utf8)
{
    // Each accented letter in the catalogue is 0xC3 and one more byte in UTF-8, which covers
    // U+00C0 to U+00FF. Windows-1252 gives those letters their code point as a single byte, so the
    // second byte plus 0x40 is the answer: C3 A8 becomes A8 + 40 = E8. Another lead byte would be
    // copied through unconverted, so a letter outside that range may not be added to the catalogue
    // without extending this.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC3)
            out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
        else
            out += utf8[i];
    }
    return out;
}

// Category and food both unselected. A chosen category without a food is a different answer, {0,
// -1} for the first one.
constexpr std::pair<int, int> kNothing{-1, -1};

class SearchTest : public PlannerTest {
protected:
    // Replaces the text and presses the button. Given the text of the previous call, whatever its
    // case, it goes on from the last match instead of starting over.
    void Search(const std::string& text)
    {
        EditOf(*dlg, IDC_SEARCH_TEXT).SetWindowText(text.c_str());
        Click(ItemOf(*dlg, IDC_SEARCH));
    }
    // Leaves the search text alone but empties the selection, so that a match left from an earlier
    // search cannot pass for a new one.
    void ClearSelection() { SelectAndNotify(IDC_CATEGORY_LIST, -1); }
};

} // namespace

// "appel" occurs in Appel (0, 0) and Appelmoes (2, 3), so the third press is the first without a
// match.
TEST_F(SearchTest, WalksFromMatchToMatchAcrossCategoriesAndStopsAtTheEnd)
{
    CDialog& d = StartWith(kSearchCatalogue);
    Search("appel");
    EXPECT_EQ(InItsCategory(), std::make_pair(0, 0));
    EXPECT_EQ(Foods().front(), "Appel") << "the food list shows the category found";

    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(InItsCategory(), std::make_pair(2, 3));
    // The whole category is listed, not just the food that matched.
    EXPECT_EQ(Foods().size(), 5u);

    // No wrap-around: nothing more is found, and the lists keep what they show, also when the
    // user has chosen something else meanwhile.
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(InItsCategory(), std::make_pair(2, 3));
    // The row is looked up from the category's number, because the two need not be equal while a
    // search text is in the field.
    ClickRow(CategoryList(d), ItemOfCategory(d, 0));
    Click(ItemOf(d, IDC_SEARCH));
    // The category just clicked stays, still without a food. A walk that wrapped around would have
    // selected Appel here and given (0, 0).
    EXPECT_EQ(InItsCategory(), std::make_pair(0, -1));

    // The match can be added at once.
    Search("moes");
    Click(ItemOf(d, IDC_ADD));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appelmoes", "1.00"}}));
}

TEST_F(SearchTest, SameTextInAnotherCaseGoesOnAndAnotherTextStartsOver)
{
    // Case is ignored when deciding whether the text is still the same, so the three spellings
    // make one walk: first match, second match, nothing.
    StartWith(kSearchCatalogue);
    Search("appel");
    EXPECT_EQ(InItsCategory(), std::make_pair(0, 0));
    Search("APPEL");
    EXPECT_EQ(InItsCategory(), std::make_pair(2, 3));
    // Setting the text lists its matches afresh with none selected, and the press then finds no
    // more. That is why the result is kNothing here, while a bare press past the end keeps (2, 3).
    Search("ApPeL");
    EXPECT_EQ(InItsCategory(), kNothing) << "past the last match: the matches as typed stay";

    // The walk for "appel" was already past (2, 3), so finding Appelmoes again shows that the
    // longer text began at the first food.
    Search("appelm");
    EXPECT_EQ(InItsCategory(), std::make_pair(2, 3));
    Search("appel");
    EXPECT_EQ(InItsCategory(), std::make_pair(0, 0)) << "a changed text starts at the beginning";
}

TEST_F(SearchTest, EmptyTextVisitsEveryFoodInCatalogueOrderUpToTheLast)
{
    // An empty text matches any description, so the walk shows the bare order: 3 + 2 + 5 = 10
    // foods, category by category.
    CDialog& d = StartWith(kSearchCatalogue);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
                                                       {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    std::vector<std::pair<int, int>> visited;
    // Twelve presses for ten foods: the last two find nothing and must leave the selection on (2,
    // 4).
    for (std::size_t press = 0; press < expected.size() + 2; ++press) {
        Click(ItemOf(d, IDC_SEARCH));
        visited.push_back(InItsCategory());
    }
    std::vector<std::pair<int, int>> wanted = expected;
    wanted.push_back(expected.back());
    wanted.push_back(expected.back());
    EXPECT_EQ(visited, wanted);
}

TEST_F(SearchTest, ResetStartsTheSameTextOverFromTheFirstFood)
{
    CDialog& d = StartWith(kSearchCatalogue);
    Search("brood");
    Click(ItemOf(d, IDC_SEARCH));
    // The two matches are (1, 0) and (1, 1), so this third press runs past the end. Reset is thus
    // tried on a walk that is used up.
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(InItsCategory(), std::make_pair(1, 1));

    Click(ItemOf(d, IDC_RESET));
    // Reset selects the first food of the catalogue, although Appel does not contain "brood".
    EXPECT_EQ(InItsCategory(), std::make_pair(0, 0));
    EXPECT_EQ(Foods().front(), "Appel");
    EXPECT_EQ(TextOf(IDC_SEARCH_TEXT), "brood") << "Reset keeps the text";

    // With the same text still in the field, a walk that had kept its place would find nothing
    // more. Finding (1, 0) shows that Reset moved the start back as well as the selection.
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(InItsCategory(), std::make_pair(1, 0));
}

TEST_F(SearchTest, ResetAndSearchOnAnEmptyCatalogueSelectNothing)
{
    CDialog& d = StartWith("");
    Click(ItemOf(d, IDC_RESET));
    EXPECT_EQ(InItsCategory(), kNothing);
    EXPECT_TRUE(Foods().empty());
    // The empty text first, then a real one: neither has a food to land on.
    Click(ItemOf(d, IDC_SEARCH));
    Search("appel");
    EXPECT_EQ(InItsCategory(), kNothing);
}

TEST_F(SearchTest, EnterSearchesFromTheSearchFieldOnly)
{
    CDialog& d = StartWith(kSearchCatalogue);
    Type(EditOf(d, IDC_SEARCH_TEXT), "cr\xC3\xA8me");
    PressEnterIn(EditOf(d, IDC_SEARCH_TEXT));
    EXPECT_EQ(InItsCategory(), std::make_pair(2, 4));

    // With nothing selected, a search set off by Enter in the wrong place would show up as (0, 2),
    // the place of Peer.
    ClearSelection();
    EditOf(d, IDC_SEARCH_TEXT).SetWindowText("peer");
    PressEnterIn(EditOf(d, IDC_HEIGHT));
    PressEnterIn(CategoryList(d));
    EXPECT_EQ(InItsCategory(), kNothing) << "Enter elsewhere does not search";
    EXPECT_FALSE(d.IsEnded()) << "Enter never ends the program";
}

TEST_F(SearchTest, FindingNothingBeepsAndSelectsTheTextWhileTheListsStay)
{
    CDialog& d = StartWith(kSearchCatalogue);
    seams.announced.clear(); // the day shown at the start
    Search("moes");
    ASSERT_EQ(InItsCategory(), std::make_pair(2, 3));
    EXPECT_TRUE(seams.beeps.empty()) << "a match is silent";
    EXPECT_TRUE(seams.announced.empty()) << "the focus goes to the food found, which a screen reader reads";
    // The selected part of the text can be read from the Qt widget, hence the cast. The check
    // after it stops the test before a null pointer is used in the loop.
    auto* field = qobject_cast<QLineEdit*>(WidgetOf(&EditOf(d, IDC_SEARCH_TEXT)));
    ASSERT_NE(field, nullptr);

    // No match after the last one, and no match at all, alike; a screen reader hears which.
    const struct {
        const char* text;
        bool again; // the same text searched once more
        const char* said;
    } cases[] = {{"moes", true, "Niets meer gevonden"}, {"xyz", false, "Niets gevonden"}};
    // "moes" has its one match behind it, so pressing again gives "Niets meer gevonden"; "xyz"
    // never had one and gives "Niets gevonden".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        seams.beeps.clear();
        seams.announced.clear();
        // The focus starts on the button, so finding it in the field afterwards proves that the
        // failed search moved it.
        Focus(ItemOf(d, IDC_SEARCH));
        // A new text shows its matches (none) as it is typed; "Zoek" then changes nothing.
        if (!c.again)
            EditOf(d, IDC_SEARCH_TEXT).SetWindowText(c.text);
        // Taken after the text is set, since setting it already changes the lists; what is
        // compared is the effect of the press alone.
        const auto shown = Shown();
        Click(ItemOf(d, IDC_SEARCH));
        EXPECT_EQ(Shown(), shown) << "the lists keep what they show";
        EXPECT_EQ(seams.beeps.size(), 1u);
        EXPECT_EQ(seams.announced, std::vector<std::string>{c.said});
        EXPECT_EQ(QApplication::focusWidget(), field) << "the text can be typed over at once";
        EXPECT_EQ(field->selectedText().toStdString(), c.text);
    }
}

TEST_F(SearchTest, EscapeEmptiesAFilledSearchFieldAndThenEndsTheProgram)
{
    // The same key goes to the same field twice; what the field holds decides between emptying it
    // and ending the program.
    CDialog& d = StartWith(kSearchCatalogue);
    Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
    QTest::keyClick(WidgetOf(&EditOf(d, IDC_SEARCH_TEXT)), Qt::Key_Escape);
    EXPECT_EQ(TextOf(IDC_SEARCH_TEXT), "");
    EXPECT_FALSE(d.IsEnded()) << "the first Escape only empties the field";

    QTest::keyClick(WidgetOf(&EditOf(d, IDC_SEARCH_TEXT)), Qt::Key_Escape);
    EXPECT_TRUE(d.IsEnded()) << "in an empty field Escape ends the program, as elsewhere";
}

// What a text finds first, in a food database written in UTF-8 and in Windows-1252 alike.
class SearchMatchTest : public SearchTest, public testing::WithParamInterface<bool> {};

TEST_P(SearchMatchTest, FindsPiecesOfDescriptionsWhateverTheirCaseAndAccents)
{
    struct Case {
        std::string text;
        std::pair<int, int> found;
    };
    // The order of the rows matters: neighbours must differ in more than case and accents. "creme"
    // straight after "Cr\xE8me" would go on past (2, 4) and find nothing. The row of stray bytes
    // is not valid UTF-8 and ends in a lead byte without its second half.
    const Case cases[] = {
        {"moes", {2, 3}},
        {" brood", {1, 0}},
        {"brood ", kNothing}, // blanks count: no description ends in one
        {"cr\xC3\xA8me", {2, 4}},
        {"BR\xC3\x9BL\xC3\x89\x45", {2, 4}},
        {"Cr\xE8me", {2, 4}}, // typed text in Windows-1252
        {"xyz", kNothing},
        // Accents do not count, so these are new texts only after another one.
        {"creme", {2, 4}},
        {"\x80\xFF\xC3", kNothing},
        {"BRULEE", {2, 4}},
        {std::string(100000, 'a'), kNothing},
    };
    const bool windows1252 = GetParam();
    StartWith(windows1252 ? In1252(kSearchCatalogue) : kSearchCatalogue);
    // Guards the test itself: in Windows-1252 the E8 is followed by a plain "m", which is not
    // valid UTF-8. If the catalogue were converted on loading, both runs would test the same
    // bytes.
    ASSERT_EQ(AfxIsUtf8(FoodTableOf(*dlg).Food(2, 4).View()), !windows1252);
    for (const Case& c : cases) {
        // Cut to 20 bytes, or the row of 100000 letters would fill the failure message.
        SCOPED_TRACE(c.text.substr(0, 20));
        ClearSelection();
        Search(c.text);
        EXPECT_EQ(InItsCategory(), c.found);
    }
}

// The names become part of the test names, where googletest accepts no hyphen, so they are written
// without one.
INSTANTIATE_TEST_SUITE_P(Encodings, SearchMatchTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Windows1252" : "Utf8"; });
