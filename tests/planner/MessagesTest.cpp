// What the user is told about the files, from the one table: the day log's text for each kind of
// problem, and the reason for an errno, whose words differ where a read and a write mean other
// things to the user. The windows' own tests pin the texts they show; these pin the rest.
#include "planner/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(Messages, EachProblemOfTheDayLogHasItsText)
{
    const char* const notSaved = "De log file kan niet worden opgeslagen!";
    const struct {
        FileProblem problem;
        const char* text;
    } cases[] = {
        {FileProblem::None, ""},
        {FileProblem::LogUnreadable, "Kan de log file niet vinden!"},
        {FileProblem::LogNotOpened, "De log file is niet geopend!"},
        {FileProblem::LogNotSaved, notSaved},
        {FileProblem::Busy, notSaved},
        {FileProblem::NotLocked, notSaved},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(LogProblemText({c.problem, EIO}), c.text) << static_cast<int>(c.problem);
    // A log that has become a folder is not missing: the user is told what stands in its place.
    EXPECT_STREQ(LogProblemText({FileProblem::LogUnreadable, EISDIR}), "Op de plaats van de log file staat een map.");
}

TEST(Messages, AReasonSaysWhatTheErrorMeansForAReadOrAWrite)
{
    const FileAccess read = FileAccess::Reading;
    const FileAccess write = FileAccess::Writing;
    // Without a row of its own, a read names the system's error, in the user's language.
    const std::string noDevice = std::string("er trad een fout op bij het lezen: ") + std::strerror(ENODEV);
    const struct {
        int error;
        FileAccess access;
        std::string reason;
    } cases[] = {
        {ENOENT, read, "het bestand bestaat niet meer"},
        {ENOENT, write, "de map bestaat niet"},
        {EACCES, read, "je hebt geen toestemming om het te lezen"},
        {EPERM, write, "geen toestemming om daar te schrijven"},
        {EROFS, write, "geen toestemming om daar te schrijven"},
        {EDQUOT, write, "de schijf is vol"},
        {EFBIG, read, "het bestand is te groot"},
        {EISDIR, read, "op die plaats staat een map, geen bestand"},
        {EISDIR, write, "dat is een map"},
        {EINVAL, read, "op die plaats staat geen gewoon bestand"},
        {EIO, read, "er trad een fout op bij het lezen van de schijf"},
        {EIO, write, "een fout bij het schrijven"},
        {ENODEV, read, noDevice},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileReasonText(c.error, c.access), c.reason)
            << c.error << (c.access == read ? " reading" : " writing");
}

TEST(Messages, AnOwnFoodNotAddedSaysWhy)
{
    EXPECT_EQ(OwnFoodNotReadText(ENOENT),
              "Het bestand met voedingsmiddelen kan niet worden gelezen: het bestand bestaat niet meer.");
    EXPECT_EQ(OwnFoodNotSavedText(ENOSPC), "Het voedingsmiddel is niet toegevoegd: het bestand met voedingsmiddelen "
                                           "kan niet worden opgeslagen (de schijf is vol).");
    EXPECT_EQ(OwnFoodNotLockedText({FileProblem::NotLocked, EIO}),
              "Het voedingsmiddel is niet toegevoegd: de map met je gegevens kan niet worden vergrendeld.");
}

TEST(Messages, AWeightNotTakenSaysWhyAtTheField)
{
    const char* const range = "Typ een gewicht tussen 20 en 400 kg, zoals 82,5.";
    EXPECT_STREQ(WeightInputText(WeightInputError::None), "");
    EXPECT_STREQ(WeightInputText(WeightInputError::Empty), "Typ een gewicht, zoals 82,5.");
    EXPECT_EQ(WeightInputText(WeightInputError::NotNumber), std::string("Dat is geen gewicht. ") + range);
    EXPECT_STREQ(WeightInputText(WeightInputError::TooLow), range);
    EXPECT_STREQ(WeightInputText(WeightInputError::TooHigh), range);
}

// Each action with each kind of failure: what was not done, why, and the file.
TEST(Messages, AWeightFileProblemSaysWhatWasNotDoneAndWhy)
{
    const CString path = "/data/minvaro-gewicht.csv";
    const std::string file = "\n\n/data/minvaro-gewicht.csv";
    const struct {
        WeightAction action;
        CFileResult problem;
        std::string text;
    } cases[] = {
        {WeightAction::Reading,
         {FileProblem::NotRead, EACCES},
         "Het gewichtsbestand kan niet worden gelezen: je hebt geen toestemming om het te lezen."},
        {WeightAction::Saving,
         {FileProblem::NotRead, EISDIR},
         "Het gewicht is niet opgeslagen: het gewichtsbestand kan niet worden gelezen: op die plaats staat een map, "
         "geen bestand."},
        {WeightAction::Saving,
         {FileProblem::NotWritten, ENOSPC},
         "Het gewicht is niet opgeslagen: het gewichtsbestand kan niet worden geschreven: de schijf is vol."},
        {WeightAction::Removing,
         {FileProblem::NotWritten, EACCES},
         "De weging is niet verwijderd: het gewichtsbestand kan niet worden geschreven: geen toestemming om daar te "
         "schrijven."},
        {WeightAction::Saving,
         {FileProblem::Busy, 0},
         "Het gewicht is niet opgeslagen: een ander exemplaar van Minvaro is je gegevens aan het opslaan. Probeer "
         "het zo nog eens."},
        {WeightAction::Removing,
         {FileProblem::NotLocked, EACCES},
         "De weging is niet verwijderd: de map met je gegevens kan niet worden vergrendeld."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeightProblemText(path, c.action, c.problem), c.text + file) << c.text;
    EXPECT_EQ(WeightProblemText(path, WeightAction::Saving, {}), "");
}

} // namespace
