/*
 * Puts into words what became of merging a second copy of a data file: the question beforehand,
 * the summary afterwards, and the reasons for not merging. Each kind of merge result is first
 * turned into a list of CMergeLine by its own MergeLinesOf function; MergeSummaryText then prints
 * such a list without knowing the merge behind it, and uses the kind only for its closing count.
 * The texts for the window are Dutch and in UTF-8, those for the command line are English. Nothing
 * here reads or writes a file or keeps state: each text follows from the arguments alone.
 */
#include "MergeTexts.h"

#include "Messages.h"
#include "catalogue/CatalogueFile.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "toolkit/core/Encoding.h"
#include "toolkit/core/ProfileFile.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// A summary lists this many lines and gives the rest as a number, so that the message stays
// readable after a large merge.
constexpr std::size_t kShownLines = 20;
// A day's line names at most this many of the rows it got.
constexpr std::size_t kShownRows = 10;

// Indexed by month - 1; MergeDateText checks the range first.
const char* const kMonths[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                               "juli",    "augustus", "september", "oktober", "november", "december"};

// Only 1 takes the singular: "1 regel", but "0 regels" and "3 regels".
std::string Count(std::size_t n, const char* one, const char* more)
{
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

// A weight as the window shows it: "82,5".
std::string Kilograms(int tenths)
{
    // The weight is held in whole tenths, so two integer steps are enough and nothing is rounded:
    // 825 / 10 is 82 and 825 % 10 is 5.
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// The weights count their days by number. Turning that into a date here lets the summary print
// them, and MergeLinesOfWeights sort them, like any dated line.
CMergeLine DayLine(int dayNumber, std::string what)
{
    CMergeLine line;
    OverviewDateOfDayNumber(dayNumber, line.year, line.month, line.day);
    line.what = std::move(what);
    return line;
}

// What the file is to the user, as the question and the messages name it.
const char* KindText(MergeKind kind)
{
    // The words are used after "van" in the sentences below, so a new kind needs a text that fits
    // there. The empty string after the switch is for a value that is none of the kinds.
    switch (kind) {
    case MergeKind::Log:
        return "je dagboek";
    case MergeKind::Catalogue:
        return "je voedingsmiddelenlijst";
    case MergeKind::Weights:
        return "je gewichten";
    case MergeKind::Settings:
        return "je instellingen";
    case MergeKind::Meals:
        return "je maaltijden";
    }
    return "";
}

std::string SizeText(std::size_t bytes)
{
    // Only a whole number of GiB is shown as such: 2^30 bytes is "1 GiB", and half a GiB more is
    // "1536 MiB". The shift rounds down, so a limit that is no whole number of MiB is shown a
    // little too low.
    if (bytes >= (std::size_t(1) << 30) && bytes % (std::size_t(1) << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    return std::to_string(bytes >> 20) + " MiB";
}

// Starts with a space because it is added straight after a finished sentence.
constexpr const char* kBothAsTheyAre = " Beide bestanden blijven zoals ze zijn.";

} // namespace

std::string MergeDateText(int year, int month, int day)
{
    // A month outside 1 to 12 becomes "?" instead of an index outside kMonths.
    return std::to_string(day) + " " + (month >= 1 && month <= 12 ? kMonths[month - 1] : "?") + " " +
           std::to_string(year);
}

// One line for each day that got rows, with their descriptions. For 13 rows it names ten and ends
// with ", en nog 3 regels".
std::vector<CMergeLine> MergeLinesOfLog(const CLogMerge& merge)
{
    std::vector<CMergeLine> lines;
    for (const CLogMergedDay& day : merge.days) {
        std::string what;
        for (std::size_t i = 0; i < day.descriptions.size() && i < kShownRows; ++i)
            what += (i > 0 ? ", " : "") + AfxToUtf8(day.descriptions[i]);
        if (day.descriptions.size() > kShownRows)
            what += ", en nog " + Count(day.descriptions.size() - kShownRows, "regel", "regels");
        // The last two values are the food mark, which a day does not have, and whether the day is
        // new, which the summary adds after the date.
        lines.push_back({day.year, day.month, day.day, std::move(what), false, day.added});
    }
    return lines;
}

// These lines carry year 0, which MergeSummaryText takes as having no date. An item with an empty
// food stands for the category itself; the others are single foods and are marked so, as the
// closing count needs to tell them apart.
std::vector<CMergeLine> MergeLinesOfCatalogue(const CCatalogueMerge& merge)
{
    std::vector<CMergeLine> lines;
    for (const CCatalogueMergeItem& item : merge.items) {
        const std::string category = AfxToUtf8(item.category);
        if (item.food.empty())
            lines.push_back(
                {0, 0, 0,
                 item.notAdded ? "categorie " + category + " niet toegevoegd (past niet in het bestand)"
                               : "nieuwe categorie " + category + " met " +
                                     Count(static_cast<std::size_t>(item.foods), "voedingsmiddel", "voedingsmiddelen"),
                 false});
        else
            lines.push_back({0, 0, 0,
                             category + ": " + AfxToUtf8(item.food) +
                                 (item.notAdded ? " niet toegevoegd (past niet in het bestand)" : " toegevoegd"),
                             true});
    }
    return lines;
}

// Has a line for each weight that was added and for each day on which the two files differ; there
// the user's own weight was kept, and the line gives both values.
std::vector<CMergeLine> MergeLinesOfWeights(const CWeightMerge& merge)
{
    std::vector<CMergeLine> lines;
    // added and addedTenths run in parallel: the same index gives the day and its weight.
    for (std::size_t i = 0; i < merge.added.size(); ++i)
        lines.push_back(DayLine(merge.added[i], Kilograms(merge.addedTenths[i]) + " toegevoegd"));
    for (const CWeightMerge::Differing& day : merge.differing)
        lines.push_back(DayLine(day.day, Kilograms(day.theirs) + " uit de kopie niet overgenomen, jouw " +
                                             Kilograms(day.mine) + " gehouden"));
    // The two groups were added one after the other, so they are sorted into a single run of
    // dates. The sort is stable: lines with the same date keep the order they were added in.
    std::stable_sort(lines.begin(), lines.end(), [](const CMergeLine& a, const CMergeLine& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    return lines;
}

// Names the settings that were added, but not their values.
std::vector<CMergeLine> MergeLinesOfSettings(const CSettingsMerge& merge)
{
    std::vector<CMergeLine> lines;
    for (const std::string& key : merge.added)
        lines.push_back({0, 0, 0, "instelling " + AfxToUtf8(key) + " toegevoegd"});
    return lines;
}

// A recipe that differs from the user's own is listed as well, although nothing was changed for
// it, so that the user knows the copy held another version.
std::vector<CMergeLine> MergeLinesOfMeals(const CMealMerge& merge)
{
    std::vector<CMergeLine> lines;
    for (const CString& name : merge.added)
        lines.push_back({0, 0, 0, "maaltijd " + AfxToUtf8(name.View()) + " toegevoegd"});
    for (const CString& name : merge.differing)
        lines.push_back({0, 0, 0,
                         "maaltijd " + AfxToUtf8(name.View()) +
                             ": de kopie heeft andere ingredi\xC3\xABnten of porties, jouw recept is gehouden"});
    return lines;
}

std::string MergeQuestionText(const std::string& fileName, MergeKind kind)
{
    return std::string("Er is een tweede versie van ") + KindText(kind) + " gevonden (" + fileName + ").\nSamenvoegen?";
}

std::string MergeSummaryText(const std::string& fileName, const std::vector<CMergeLine>& lines, MergeKind kind)
{
    // No lines means that the copy brought nothing new, which gets a sentence of its own instead
    // of an empty list.
    if (lines.empty())
        return "Alles uit " + fileName + " stond er al in; er is niets toegevoegd.";
    std::string text = "Samengevoegd uit " + fileName + ":\n";
    for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) {
        text += '\n';
        // Year 0 marks a line without a date, such as a food or a setting.
        if (lines[i].year)
            text += MergeDateText(lines[i].year, lines[i].month, lines[i].day) +
                    (lines[i].newDay ? " (nieuwe dag): " : ": ");
        text += lines[i].what;
    }
    if (lines.size() > kShownLines) {
        const std::size_t more = lines.size() - kShownLines;
        // Looks only at the lines that are not shown, since those are what the count is about.
        // With 25 lines the last five are tested: if all are foods it says "5 voedingsmiddelen",
        // and with one category among them "5 wijzigingen".
        const bool foods =
            std::all_of(lines.begin() + kShownLines, lines.end(), [](const CMergeLine& l) { return l.food; });
        text += "\nen nog ";
        switch (kind) {
        // The log and the weights have one line for each day, so the number of lines left is a
        // number of days.
        case MergeKind::Log:
        case MergeKind::Weights:
            text += Count(more, "dag", "dagen");
            break;
        case MergeKind::Catalogue:
            text += foods ? Count(more, "voedingsmiddel", "voedingsmiddelen") : Count(more, "wijziging", "wijzigingen");
            break;
        case MergeKind::Settings:
            text += Count(more, "instelling", "instellingen");
            break;
        case MergeKind::Meals:
            text += Count(more, "maaltijd", "maaltijden");
            break;
        }
    }
    return text;
}

// The largest size read for each kind, as named in the two texts below. The log has none here and
// gives 0, so those texts are not meant for it: they would speak of "0 MiB".
std::size_t MergeMaxBytes(MergeKind kind)
{
    switch (kind) {
    case MergeKind::Log:
        break;
    case MergeKind::Catalogue:
        return kCatalogueMaxFileBytes;
    case MergeKind::Weights:
        return kWeightFileMaxBytes;
    case MergeKind::Settings:
        return static_cast<std::size_t>(kProfileFileMaxBytes);
    case MergeKind::Meals:
        return kMealFileMaxBytes;
    }
    return 0;
}

// For a copy that is itself over the limit. MergeTooLargeText is for the other case, where the
// user's own file would pass the limit by taking the copy in.
std::string MergeCopyTooLargeText(const std::string& fileName, MergeKind kind)
{
    return fileName + " is niet samengevoegd: het is groter dan de " + SizeText(MergeMaxBytes(kind)) +
           " die Minvaro van " + KindText(kind) + " leest. Het bestand blijft zoals het is.";
}

std::string MergeTooLargeText(const std::string& fileName, MergeKind kind, const std::string& dataFileName)
{
    return fileName + " is niet samengevoegd: " + dataFileName + " zou dan groter worden dan de " +
           SizeText(MergeMaxBytes(kind)) + " die Minvaro van " + KindText(kind) + " leest." + kBothAsTheyAre;
}

// Says which limit stopped the merge and, for the limits on categories and foods, at which
// category. The text is empty when no limit was hit, so a caller can tell the two apart by that.
std::string MergeCatalogueLimitText(const std::string& fileName, const CCatalogueMerge& merge,
                                    const std::string& dataFileName)
{
    switch (merge.limit) {
    case CatalogueMergeLimit::None:
        break;
    case CatalogueMergeLimit::Categories:
        return fileName + " is niet samengevoegd: de categorie " + AfxToUtf8(merge.limitCategory) + " zou dan na de " +
               std::to_string(kCatalogueMaxCategories) +
               " categorie\xC3\xABn komen die Minvaro van je voedingsmiddelenlijst leest." + kBothAsTheyAre;
    case CatalogueMergeLimit::Foods:
        return fileName + " is niet samengevoegd: de categorie " + AfxToUtf8(merge.limitCategory) +
               " zou dan meer dan de " + std::to_string(kCatalogueMaxFoods) +
               " voedingsmiddelen krijgen die Minvaro van een categorie leest." + kBothAsTheyAre;
    // The size of the file is a limit other kinds have too, so the general text serves here.
    case CatalogueMergeLimit::FileBytes:
        return MergeTooLargeText(fileName, MergeKind::Catalogue, dataFileName);
    }
    return {};
}

// Which file is to blame depends on the problem: NotRead is about the copy, LogUnreadable about
// the user's own data file, of whichever kind it is. Anything not listed is told as a failure to
// write that data file.
std::string MergeFailedText(const std::string& fileName, const CString& dataFile, const CFileResult& problem)
{
    switch (problem.problem) {
    case FileProblem::NotRead:
        return fileName + " kan niet worden gelezen: " + FileReasonText(problem.error, FileAccess::Reading) +
               ". Het bestand blijft zoals het is.";
    case FileProblem::Busy:
        return fileName + " is niet samengevoegd: een andere Minvaro is bezig met de gegevensmap. Probeer het "
                          "later nog eens.";
    case FileProblem::LogUnreadable:
        return fileName + " is niet samengevoegd: " + dataFile.Str() +
               " kan niet worden gelezen: " + FileReasonText(problem.error, FileAccess::Reading) + ".";
    default:
        return fileName + " is niet samengevoegd: " + dataFile.Str() +
               " kan niet worden geschreven: " + FileReasonText(problem.error, FileAccess::Writing) + ".";
    }
}

// The report of a merge from the command line, one string for each line of output. It gives the
// number of rows for each day, not their descriptions as the window does.
std::vector<std::string> MergeCommandLineLines(const CString& logPath, const CString& copyPath, const CLogMerge& merge)
{
    std::vector<std::string> lines;
    if (!merge.Changed()) {
        lines.push_back("Nothing to merge: " + logPath.Str() + " already holds every entry of " + copyPath.Str() + ".");
        return lines;
    }
    lines.push_back("Merged " + copyPath.Str() + " into " + logPath.Str() + ":");
    for (const CLogMergedDay& day : merge.days) {
        CString line;
        // A day that was not in the log reads "new day, 3 entries", one that was reads "added 1
        // entry".
        line.Format("%04d-%02d-%02d: %s %d %s", day.year, day.month, day.day, day.added ? "new day," : "added",
                    day.rows, day.rows == 1 ? "entry" : "entries");
        lines.push_back(line.Str());
    }
    return lines;
}

// The counterpart of MergeFailedText for the command line, with the system's own words for the
// error. Each text ends by saying what state the log is in, so that the user knows whether
// anything was merged.
std::string MergeCommandLineError(const CString& logPath, const CString& copyPath, const CFileResult& problem)
{
    switch (problem.problem) {
    case FileProblem::NotRead:
        return "cannot read " + copyPath.Str() + ": " + std::strerror(problem.error) + "; nothing was merged";
    case FileProblem::LogUnreadable:
        return "cannot read the day log " + logPath.Str() + ": " + std::strerror(problem.error) +
               "; nothing was merged";
    case FileProblem::Busy:
        return "the data folder is busy: another copy of Minvaro holds its lock; nothing was merged";
    default:
        return "cannot write the day log " + logPath.Str() + ": " + std::strerror(problem.error) + "; it is as it was";
    }
}

// Stands apart from the errors above because no file operation failed: the path given as the copy
// is the log's own.
std::string MergeCommandLineSelfText(const CString& copyPath)
{
    return copyPath.Str() + " is the day log itself; nothing was merged";
}
