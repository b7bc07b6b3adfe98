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
    // The reason is a std::string because the ENODEV row is put together at run time. That copy
    // also keeps the system's words if a later strerror call reuses its buffer.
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
    // ENOENT, EISDIR and EIO each stand in the table twice, so a failure prints the direction
    // beside the number to tell the rows apart.
    for (const auto& c : cases)
        EXPECT_EQ(FileReasonText(c.error, c.access), c.reason)
            << c.error << (c.access == read ? " reading" : " writing");
}

TEST(Messages, AnOwnFoodNotAddedSaysWhy)
{
    // The reason is the one for a read: ENOENT gives "het bestand bestaat niet meer", where a
    // write would give "de map bestaat niet".
    EXPECT_EQ(OwnFoodNotReadText(ENOENT),
              "Het bestand met voedingsmiddelen kan niet worden gelezen: het bestand bestaat niet meer.");
    EXPECT_EQ(OwnFoodNotSavedText(ENOSPC), "Het voedingsmiddel is niet toegevoegd: het bestand met voedingsmiddelen "
                                           "kan niet worden opgeslagen (de schijf is vol).");
    // The lock's errno is passed along but leaves no trace: the sentence ends without a reason,
    // unlike the two above.
    EXPECT_EQ(OwnFoodNotLockedText({FileProblem::NotLocked, EIO}),
              "Het voedingsmiddel is niet toegevoegd: de map met je gegevens kan niet worden vergrendeld.");
}

} // namespace
