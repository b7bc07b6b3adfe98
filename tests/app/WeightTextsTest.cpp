// The weight window's texts: why a weight was not taken, and what failed with the weight file.
#include "app/WeightTexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Both tests compare whole Dutch sentences, so any change of wording has to be made here too. The
// first covers the text for each input error, the second the text built from an action, a file
// result and a path.
TEST(WeightTexts, AWeightNotTakenSaysWhyAtTheField)
{
    // Too low and too high give this same sentence, and text that is no number gets it after its
    // own opening, so new limits change three expectations through this one string.
    const char* const range = "Typ een gewicht tussen 20 en 400 kg, zoals 82,5.";
    EXPECT_STREQ(WeightInputText(WeightInputError::None), "");
    EXPECT_STREQ(WeightInputText(WeightInputError::Empty), "Typ een gewicht, zoals 82,5.");
    EXPECT_EQ(WeightInputText(WeightInputError::NotNumber), std::string("Dat is geen gewicht. ") + range);
    EXPECT_STREQ(WeightInputText(WeightInputError::TooLow), range);
    EXPECT_STREQ(WeightInputText(WeightInputError::TooHigh), range);
}

// Each action with each kind of failure: what was not done, why, and the file.
TEST(WeightTexts, AWeightFileProblemSaysWhatWasNotDoneAndWhy)
{
    const CString path = "/data/minvaro-gewicht.csv";
    // Every problem text ends with a blank line and the path; kept apart, the table holds just the
    // sentences.
    const std::string file = "\n\n/data/minvaro-gewicht.csv";
    // The errno picks the reason after NotRead and NotWritten: EACCES gives missing permission,
    // EISDIR a folder in the file's place. The NotLocked row expects no such reason, though it
    // carries EACCES.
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
    // An empty result means nothing failed: the text is empty, without even the path.
    EXPECT_EQ(WeightProblemText(path, WeightAction::Saving, {}), "");
}

} // namespace
