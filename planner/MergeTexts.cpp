/*
 * Turns the outcome of a merge into wording and keeps no state of its own. For the window,
 * MergeLinesOfLog first flattens a CLogMerge into dated lines, and MergeSummaryText then puts the
 * dates, the heading and the length limit around them. The command line goes straight from the
 * CLogMerge to its lines, with no limit on their number. Failures are worded from the problem kind
 * and its error number, with Dutch reasons from FileReasonText for the window and strerror for the
 * command line.
 */
#include "MergeTexts.h"

#include "Messages.h"

#include <cstring>

namespace {

constexpr std::size_t kShownLines = 20;

// The singular is for exactly 1, so zero takes the plural: "0 regels", "1 regel", "2 regels".
std::string Count(int n, const char* one, const char* more)
{
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

// Day first and padded with zeros: year 2024, month 3, day 5 gives "05-03-2024". A year of 0 must
// be kept out by the caller.
std::string DutchDate(const CMergeLine& line)
{
    CString date;
    date.Format("%02d-%02d-%04d", line.day, line.month, line.year);
    return date.Str();
}

} // namespace

// Keeps the order of merge.days. A new day of 3 rows reads "nieuwe dag, 3 regels", an existing day
// that gained one "1 regel toegevoegd".
std::vector<CMergeLine> MergeLinesOfLog(const CLogMerge& merge)
{
    std::vector<CMergeLine> lines;
    for (const CLogMergedDay& day : merge.days)
        lines.push_back({day.year, day.month, day.day,
                         day.added ? "nieuwe dag, " + Count(day.rows, "regel", "regels")
                                   : Count(day.rows, "regel", "regels") + " toegevoegd"});
    return lines;
}

std::string MergeQuestionText(const std::string& fileName)
{
    return "Er is een tweede versie van je dagboek gevonden (" + fileName + ").\nSamenvoegen?";
}

std::string MergeSummaryText(const std::string& fileName, const std::vector<CMergeLine>& lines)
{
    if (lines.empty())
        return "Alles uit " + fileName + " stond er al in; er is niets toegevoegd.";
    std::string text = "Samengevoegd uit " + fileName + ":\n";
    for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) {
        // The break comes before each line: with the one that ends the heading it makes a blank
        // line, and the text ends without a stray break.
        text += '\n';
        if (lines[i].year)
            text += DutchDate(lines[i]) + ": ";
        text += lines[i].what;
    }
    // With 25 lines, 20 are shown and "en 5 meer" follows; with exactly 20 nothing is added.
    if (lines.size() > kShownLines) {
        text += "\nen ";
        text += std::to_string(lines.size() - kShownLines);
        text += " meer";
    }
    return text;
}

// NotRead is about the copy, LogUnreadable about our own data file, so the error number is
// explained for a different file in each. Kinds without a case of their own are told as a failed
// write of dataFile.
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
        // Year first here, unlike the window's dates: "2024-03-05: new day, 3 entries" or
        // "2024-03-05: added 1 entry".
        line.Format("%04d-%02d-%02d: %s %d %s", day.year, day.month, day.day, day.added ? "new day," : "added",
                    day.rows, day.rows == 1 ? "entry" : "entries");
        lines.push_back(line.Str());
    }
    return lines;
}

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

std::string MergeCommandLineSelfText(const CString& copyPath)
{
    return copyPath.Str() + " is the day log itself; nothing was merged";
}
