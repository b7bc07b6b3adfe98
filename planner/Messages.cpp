/*
 * Turns the outcome of file work, a problem kind with an error number, into Dutch texts for the
 * windows and English ones for the command line. Each text function switches on the problem kind
 * to choose a sentence; where a Dutch sentence needs a cause, it takes that from one table through
 * FileReasonText, while the English ones use the system's own error text. The functions keep no
 * changing state and can be called in any order. A result without a problem gives an empty text in
 * the functions that switch on the kind.
 */
#include "planner/Messages.h"

#include "catalogue/CatalogueFile.h"
#include "daylog/AtomicFile.h"
#include "diet/Diet.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The reasons, one row per error number. Where reading and writing need other words the row
// has both; nullptr takes the general reason for that way (see FileReasonText).
struct Reason {
    int error;
    const char* reading;
    const char* writing;
};

// The shared reasons start in lower case and have no full stop, because they are put after a colon
// or between brackets. Sentence adds both when a reason has to stand alone, so a new reason must
// keep this form.
constexpr const char* kNoPermissionToRead = "je hebt geen toestemming om het te lezen";
constexpr const char* kNoPermissionToWrite = "geen toestemming om daar te schrijven";
constexpr const char* kFileGone = "het bestand bestaat niet meer";
constexpr const char* kNoFolder = "de map bestaat niet";
constexpr const char* kDiskFull = "de schijf is vol";
constexpr const char* kTooBig = "het bestand is te groot";

// An error number without a row gets the general reason, and so does a row whose column for that
// way is nullptr. EROFS while writing gives "geen toestemming om daar te schrijven", but while
// reading it falls through to the general text with the system's words behind it.
constexpr Reason kReasons[] = {
    {ENOENT, kFileGone, kNoFolder},
    {ENOTDIR, kFileGone, kNoFolder},
    {EACCES, kNoPermissionToRead, kNoPermissionToWrite},
    {EPERM, kNoPermissionToRead, kNoPermissionToWrite},
    {EROFS, nullptr, kNoPermissionToWrite},
    {ENOSPC, kDiskFull, kDiskFull},
    {EDQUOT, kDiskFull, kDiskFull},
    {EFBIG, kTooBig, kTooBig},
    {EISDIR, "op die plaats staat een map, geen bestand", "dat is een map"},
    // What the whole-file readers say of a pipe or a device where a file should be.
    {EINVAL, "op die plaats staat geen gewoon bestand", nullptr},
    {ELOOP, "het is een symbolische koppeling die in een kring naar zichzelf verwijst", nullptr},
    {ENXIO, "op die plaats staat een socket of apparaat, geen gewoon bestand", nullptr},
    {EIO, "er trad een fout op bij het lezen van de schijf", nullptr},
};

constexpr const char* kLogNotFoundText = "Kan de log file niet vinden!";
constexpr const char* kLogIsFolderText = "Op de plaats van de log file staat een map.";
constexpr const char* kLogNotSavedText = "De log file kan niet worden opgeslagen!";
constexpr const char* kLogNotOpenedText = "De log file is niet geopend!";
// The leading full stop ends the sentence this is appended to, so the format strings that use it
// have none of their own. The two escaped bytes are the UTF-8 form of an e with diaeresis. The
// second escape ends there only because the x after it is no hexadecimal digit; a letter from a to
// f would be read as part of it.
constexpr const char* kNothingExported = ".\nEr is niets ge\xC3\xABxporteerd.";
constexpr const char* kReportNotSaved = ".\nHet rapport is niet bewaard.";

// A reason as a sentence of its own.
std::string Sentence(std::string text)
{
    // Only the ASCII letters a to z are raised. A text that starts with a multi-byte UTF-8
    // character stays as it is, because changing its first byte alone would break the character.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
}

// What stands where the food database should be, when it is no regular file.
const char* KindOfFileText(mode_t type)
{
    // The value must hold the file type bits alone, as st_mode masked with S_IFMT. With permission
    // bits still in it no case would match, and a folder would get the general text.
    switch (type) {
    case S_IFDIR:
        return "Op die plaats staat een map, geen bestand.";
    case S_IFIFO:
        return "Op die plaats staat een pipe (FIFO), geen gewoon bestand.";
    case S_IFCHR:
    case S_IFBLK:
        return "Op die plaats staat een apparaat, geen gewoon bestand.";
    case S_IFSOCK:
        return "Op die plaats staat een socket, geen gewoon bestand.";
    default:
        return "Op die plaats staat geen gewoon bestand.";
    }
}

} // namespace

// Searches the table from the top, so the first row that has both the number and a text for this
// way of access wins.
std::string FileReasonText(int error, FileAccess access)
{
    for (const Reason& reason : kReasons) {
        const char* text = access == FileAccess::Reading ? reason.reading : reason.writing;
        // A row with the right number but nullptr does not end the search; the loop runs out and
        // the general reason below is given.
        if (reason.error == error && text)
            return text;
    }
    if (access == FileAccess::Writing)
        return "een fout bij het schrijven";
    // The system's text is copied into the returned string at once, since strerror may reuse its
    // buffer on a later call.
    return std::string("er trad een fout op bij het lezen: ") + std::strerror(error);
}

const char* LogProblemText(const CFileResult& problem)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a problem kind is added. The return after the switch also covers a value outside the
    // enumeration.
    switch (problem.problem) {
    case FileProblem::None:
        return "";
    case FileProblem::LogUnreadable:
        // Not lost, but in the way: the user can move the folder aside.
        return problem.error == EISDIR ? kLogIsFolderText : kLogNotFoundText;
    case FileProblem::LogNotOpened:
        return kLogNotOpenedText;
    case FileProblem::LogNotSaved:
    case FileProblem::Busy:
    case FileProblem::NotLocked:
    case FileProblem::NotWritten:
    case FileProblem::NotRead:
    case FileProblem::ExportOverDataFile:
        break;
    }
    return kLogNotSavedText;
}

CString ExportProblemText(const CString& target, const CFileResult& problem)
{
    CString text;
    switch (problem.problem) {
    case FileProblem::None:
        break;
    case FileProblem::ExportOverDataFile:
        // The data file is named only when its path differs from the target. Target a.csv with
        // file b.txt gives "gegevens: b.txt." and then the closing line; when both are a.csv the
        // two middle arguments are empty and it reads "gegevens."
        text.Format("Kan niet exporteren naar %s: dat is een bestand met je gegevens%s%s%s", target.GetString(),
                    problem.file == target ? "" : ": ", problem.file == target ? "" : problem.file.GetString(),
                    kNothingExported);
        break;
    case FileProblem::LogUnreadable:
    case FileProblem::LogNotOpened:
    case FileProblem::NotRead:
        text = LogProblemText(problem);
        break;
    case FileProblem::LogNotSaved:
    case FileProblem::Busy:
    case FileProblem::NotLocked:
    case FileProblem::NotWritten:
        // The string from FileReasonText is a temporary that lives until the end of this
        // statement, so its pointer is valid during Format but must not be kept for later.
        text.Format("Kan het bestand %s niet schrijven: %s%s", target.GetString(),
                    FileReasonText(problem.error, FileAccess::Writing).c_str(), kNothingExported);
        break;
    }
    return text;
}

std::string ExportCommandLineText(const CString& logPath, const CString& target, const CFileResult& problem)
{
    const std::string what = target == "-" ? "standard output" : target.Str();
    switch (problem.problem) {
    case FileProblem::None:
        return "";
    case FileProblem::ExportOverDataFile:
        // The comparison is with the words shown, not with the target as given. For target "-" the
        // shown words are "standard output", so a file b.txt still appears in brackets and the
        // user learns which data file was meant.
        return "cannot export to " + what + ": it is one of the data folder's files" +
               (problem.file.Str() == what ? std::string() : " (" + problem.file.Str() + ")") + "; nothing was written";
    case FileProblem::LogUnreadable:
    case FileProblem::LogNotOpened:
    case FileProblem::NotRead:
        return "cannot read the day log " + logPath.Str();
    case FileProblem::LogNotSaved:
    case FileProblem::Busy:
    case FileProblem::NotLocked:
    case FileProblem::NotWritten:
        break;
    }
    // Uses strerror directly, because the reasons of FileReasonText are in Dutch.
    return (target == "-" ? std::string("cannot write to standard output: ") : "cannot write " + what + ": ") +
           std::strerror(problem.error);
}

std::string ExportNoLogText(const CString& logPath)
{
    return "there is no day log in " + FileDirectoryOf(logPath.Str()) + "/; the CSV holds no days";
}

// Has the same cases as ExportProblemText and differs only in its words and closing line, so a new
// problem kind has to be placed in both.
CString ReportProblemText(const CString& target, const CFileResult& problem)
{
    CString text;
    switch (problem.problem) {
    case FileProblem::None:
        break;
    case FileProblem::ExportOverDataFile:
        text.Format("Kan het rapport niet bewaren als %s: dat is een bestand met je gegevens%s%s%s", target.GetString(),
                    problem.file == target ? "" : ": ", problem.file == target ? "" : problem.file.GetString(),
                    kReportNotSaved);
        break;
    case FileProblem::LogUnreadable:
    case FileProblem::LogNotOpened:
    case FileProblem::NotRead:
        text = LogProblemText(problem);
        break;
    case FileProblem::LogNotSaved:
    case FileProblem::Busy:
    case FileProblem::NotLocked:
    case FileProblem::NotWritten:
        text.Format("Kan het bestand %s niet schrijven: %s%s", target.GetString(),
                    FileReasonText(problem.error, FileAccess::Writing).c_str(), kReportNotSaved);
        break;
    }
    return text;
}

const char* ReportNotPrintedText()
{
    return "Het rapport is niet afgedrukt: de printer gaf een fout.";
}

// Unlike the export's text, this one gives "-" no special meaning: the target is shown exactly as
// it was passed.
std::string ReportCommandLineText(const CString& logPath, const CString& target, const CFileResult& problem)
{
    switch (problem.problem) {
    case FileProblem::None:
        return "";
    case FileProblem::ExportOverDataFile:
        return "cannot write the report to " + target.Str() + ": it is one of the data folder's files" +
               (problem.file == target ? std::string() : " (" + problem.file.Str() + ")") + "; nothing was written";
    case FileProblem::LogUnreadable:
    case FileProblem::LogNotOpened:
    case FileProblem::NotRead:
        return "cannot read the day log " + logPath.Str();
    case FileProblem::LogNotSaved:
    case FileProblem::Busy:
    case FileProblem::NotLocked:
    case FileProblem::NotWritten:
        break;
    }
    return "cannot write " + target.Str() + ": " + std::strerror(problem.error);
}

std::string CatalogueUnreadableText(const std::string& path, int error, mode_t type)
{
    // The file type counts only when the error is 0; otherwise it is ignored. The texts by type
    // are full sentences already, while a reason goes through Sentence: EACCES becomes "Je hebt
    // geen toestemming om het te lezen."
    return "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" + path + "\n\n" +
           (error == 0 ? std::string(KindOfFileText(type)) : Sentence(FileReasonText(error, FileAccess::Reading)));
}

namespace {

// Texts that name the diet's limits, from the limits themselves.
const std::string kCategoryFullText = "Deze categorie heeft al " + std::to_string(kCatalogueMaxFoods) +
                                      " voedingsmiddelen, het grootste aantal dat Minvaro inleest.";
// These strings are at namespace scope because OwnFoodErrorText returns pointers into them; built
// inside that function as locals, they would be gone before the caller could read them.
const std::string kLongDescriptionText = "De omschrijving is te lang: ze mag ten hoogste " +
                                         std::to_string(kMaxFoodDescriptionBytes) + " bytes in het bestand beslaan.";
// The cast drops the fraction of the kcal value instead of rounding it: a product of 812.5 would
// be shown as 812.
const std::string kPointsTooHighText =
    "Het aantal punten mag niet hoger zijn dan " + std::to_string(kDietMaxPortionPoints) + " (" +
    std::to_string(static_cast<int>(kDietMaxPortionPoints * kDietKcalPerPoint)) + " kcal).";

} // namespace

// The caller gets a pointer it must not free; it stays valid while the program runs, as it leads
// to a literal or to one of the constant strings above.
const char* OwnFoodErrorText(OwnFoodError error)
{
    switch (error) {
    case OwnFoodError::None:
        return "";
    case OwnFoodError::NoCategory:
        return "Kies eerst een categorie: het nieuwe voedingsmiddel komt in de gekozen categorie.";
    case OwnFoodError::CategoryChanged:
        return "Het bestand met voedingsmiddelen is veranderd sinds het is ingelezen: de gekozen categorie staat er "
               "niet meer op dezelfde plaats in. De lijst is opnieuw ingelezen; probeer het nog eens.";
    case OwnFoodError::CategoryFull:
        return kCategoryFullText.c_str();
    case OwnFoodError::EmptyDescription:
        return "Geef een omschrijving van het voedingsmiddel.";
    // The minimum of 3 is written out in the text, unlike the limits that come from constants, so
    // another minimum has to be changed here by hand.
    case OwnFoodError::ShortDescription:
        return "De omschrijving is te kort: ze moet minstens 3 tekens lang zijn, anders wordt het voedingsmiddel bij "
               "het inlezen overgeslagen.";
    case OwnFoodError::LongDescription:
        return kLongDescriptionText.c_str();
    case OwnFoodError::QuoteInDescription:
        return "De omschrijving mag geen dubbel aanhalingsteken (\") bevatten.";
    case OwnFoodError::ControlInDescription:
        return "De omschrijving mag geen tabs, regeleinden of andere stuurtekens bevatten.";
    case OwnFoodError::NotRepresentable:
        return "De omschrijving bevat tekens die het bestand met voedingsmiddelen niet kan bewaren: het is in "
               "Windows-1252 opgeslagen.";
    case OwnFoodError::PointsNotNumber:
        return "Het aantal punten is geen getal. Geef bijvoorbeeld 2.5, 2,5 of 250 kcal op.";
    case OwnFoodError::PointsNegative:
        return "Het aantal punten kan niet negatief zijn.";
    case OwnFoodError::PointsTooHigh:
        return kPointsTooHighText.c_str();
    case OwnFoodError::NotPlaceable:
        return "Het voedingsmiddel kan niet veilig aan deze categorie worden toegevoegd: een regel van het bestand "
               "is te lang om in zijn geheel te worden ingelezen.";
    }
    // Reached only by a value that is no enumerator.
    return "";
}

// Meant for a lock that was not obtained: every kind other than Busy, even None, gives the text
// that the folder cannot be locked.
CString OwnFoodNotLockedText(const CFileResult& problem)
{
    return problem.problem == FileProblem::Busy
               ? "Het voedingsmiddel is niet toegevoegd: een ander exemplaar van Minvaro is je gegevens aan het "
                 "opslaan. Probeer het zo nog eens."
               : "Het voedingsmiddel is niet toegevoegd: de map met je gegevens kan niet worden vergrendeld.";
}

CString OwnFoodNotReadText(int error)
{
    return CString("Het bestand met voedingsmiddelen kan niet worden gelezen: " +
                   FileReasonText(error, FileAccess::Reading) + ".");
}

// The reason goes between brackets, so ENOSPC ends the message with "opgeslagen (de schijf is
// vol)."
CString OwnFoodNotSavedText(int error)
{
    return CString("Het voedingsmiddel is niet toegevoegd: het bestand met voedingsmiddelen kan niet worden "
                   "opgeslagen (" +
                   FileReasonText(error, FileAccess::Writing) + ").");
}
