/*
 * Turns the outcomes of weight input and weight file work into Dutch text for the user. Input
 * errors map to fixed strings that live as long as the program, so callers get plain pointers and
 * free nothing. File problems are put together per call from the action, the cause and the path.
 */
#include "WeightTexts.h"

#include "planner/Messages.h"

#include <string>

namespace {

// The weights the file takes, from its own limits.
const std::string kRangeText = "Typ een gewicht tussen " + std::to_string(kWeightMinTenths / 10) + " en " +
                               std::to_string(kWeightMaxTenths / 10) + " kg, zoals 82,5.";
// Must stay below kRangeText: strings in one source file are initialised in order, and this one
// copies it.
const std::string kNotNumberText = "Dat is geen gewicht. " + kRangeText;

} // namespace

const char* WeightInputText(WeightInputError error)
{
    switch (error) {
    case WeightInputError::None:
        return "";
    case WeightInputError::Empty:
        return "Typ een gewicht, zoals 82,5.";
    case WeightInputError::NotNumber:
        return kNotNumberText.c_str();
    // Both limits share one text, since it names the lowest and the highest weight.
    case WeightInputError::TooLow:
    case WeightInputError::TooHigh:
        return kRangeText.c_str();
    }
    return "";
}

CString WeightProblemText(const CString& path, WeightAction action, const CFileResult& problem)
{
    // Empty for Reading, so the read failure below then starts its own sentence with a capital
    // instead of following a colon.
    const std::string what = action == WeightAction::Saving     ? "Het gewicht is niet opgeslagen: "
                             : action == WeightAction::Removing ? "De weging is niet verwijderd: "
                                                                : "";
    std::string text;
    // None returns at once, without the path; the other cases fall through to the end, where the
    // path follows after a blank line.
    switch (problem.problem) {
    case FileProblem::None:
        return "";
    case FileProblem::Busy:
        text = what + "een ander exemplaar van Minvaro is je gegevens aan het opslaan. Probeer het zo nog eens.";
        break;
    case FileProblem::NotLocked:
        text = what + "de map met je gegevens kan niet worden vergrendeld.";
        break;
    case FileProblem::LogUnreadable:
    case FileProblem::NotRead:
        text = (what.empty() ? std::string("Het gewichtsbestand kan niet worden gelezen: ")
                             : what + "het gewichtsbestand kan niet worden gelezen: ") +
               FileReasonText(problem.error, FileAccess::Reading) + ".";
        break;
    case FileProblem::LogNotSaved:
    case FileProblem::LogNotOpened:
    case FileProblem::NotWritten:
    case FileProblem::ExportOverDataFile:
        text = what +
               "het gewichtsbestand kan niet worden geschreven: " + FileReasonText(problem.error, FileAccess::Writing) +
               ".";
        break;
    }
    return CString(text + "\n\n" + path.Str());
}

const char* WeightGoalNotSavedText()
{
    return "Het streefgewicht is niet bewaard: het instellingenbestand kan niet worden geschreven.";
}
