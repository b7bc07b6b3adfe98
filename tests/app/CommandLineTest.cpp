// The command line: what is printed, the exit status, and the options kept for the program.
#include "app/DietApp.h"
#include "res/Resource.h"
#include "support/DietDlgFixture.h"

#include <string>
#include <vector>

namespace {

// Runs the program's command line parser inside the test process and checks its status, what it
// prints and the options it leaves in the application object. A status of -1 means that the
// program goes on to run, 0 that help or the version was the whole answer, and 2 that the
// arguments were wrong. That application object is shared by all tests, so options outlive a
// parse: Parse clears the data folder itself, and tests that look at other options clear those
// before calling it.
struct Outcome {
    int code;
    std::string out, err;
};

// Takes the arguments without the program's name and by value, since it adds the name and hands
// out pointers into the strings.
Outcome Parse(std::vector<std::string> args)
{
    // An option kept from an earlier parse would otherwise pass for one set by this one.
    TestApp().SetOption("data-dir", "");
    args.insert(args.begin(), "/usr/bin/minvaro");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into args, so the program's name has to be inserted before this loop; a
    // later insertion could move the strings and leave the pointers dangling.
    for (std::string& a : args)
        argv.push_back(a.data());
    // argv ends with a null pointer, as main receives it; the count passed on leaves it out.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = AfxParseCommandLine(static_cast<int>(args.size()), argv.data(), MinvaroResources());
    // Fetching the text also ends the capture. Both have to be ended here, as googletest allows
    // only one capture of a stream at a time and the next Parse starts new ones.
    Outcome o{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return o;
}

// Empty when no folder was given, since Parse sets it so beforehand.
CString DataDir()
{
    CString value;
    TestApp().GetOption("data-dir", value);
    return value;
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndEnd)
{
    const Outcome version = Parse({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Minvaro 1.1.1.1\n");
    EXPECT_EQ(version.err, "");

    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const Outcome o = Parse({help});
        EXPECT_EQ(o.code, 0);
        // The program's name as it was started; here that of the test program.
        EXPECT_EQ(o.out.rfind("Usage: ", 0), 0u) << o.out;
        EXPECT_NE(o.out.find(" [options]\nA points diet"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("--data-dir <DIR>"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("minvaro-maaltijden.txt"), std::string::npos) << "every data file is named";
        EXPECT_NE(o.out.find("--report <FROM> <TO> <FILE.pdf>"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("platform"), std::string::npos) << "the platform's options stay out of the usage";
        EXPECT_EQ(o.err, "");
    }
}

TEST(CommandLineTest, MistakesPrintTheUsageOnStandardErrorAndEndWithStatus2)
{
    // Each error is the whole first line, with the usage straight after it. A mistake outweighs a
    // request: "--version --bogus" prints no version and ends with status 2.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "minvaro: Unknown option 'bogus'."},
        {{"-x"}, "minvaro: Unknown option 'x'."},
        {{"--data-dir"}, "minvaro: Missing value after '--data-dir'."},
        {{"dagboek.log"}, "minvaro: Unexpected argument 'dagboek.log'."},
        {{"--version", "--bogus"}, "minvaro: Unknown option 'bogus'."},
        // Shown through the screen's rule: bytes that are no UTF-8 as Windows-1252.
        {{"caf\xe9.log"}, "minvaro: Unexpected argument 'caf\xc3\xa9.log'."},
        // An option of three values takes the two words after its own, and no more.
        {{"--report", "2027-01-01", "2027-01-31"}, "minvaro: Option 'report' needs 3 values: FROM TO FILE.pdf."},
        {{"--report", "2027-01-01", "2027-01-31", "r.pdf", "meer"}, "minvaro: Unexpected argument 'meer'."},
        {{"dagboek.log", "--report", "2027-01-01", "2027-01-31", "r.pdf"},
         "minvaro: Unexpected argument 'dagboek.log'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Outcome o = Parse(c.args);
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.rfind(std::string(c.error) + "\nUsage: ", 0), 0u) << o.err;
        // A refused command line must leave no data folder behind.
        EXPECT_EQ(DataDir(), "");
    }
}

TEST(CommandLineTest, TheProgramRunsWithItsOptionsAndThePlatformsOwn)
{
    // In the last case the words belong to the platform: they raise no error, print nothing and
    // leave the data folder empty.
    const struct {
        std::vector<std::string> args;
        const char* dataDir;
    } cases[] = {
        {{}, ""},
        {{"--data-dir", "/home/anna/Sync/dieet"}, "/home/anna/Sync/dieet"},
        {{"--data-dir=Sync/dieet"}, "Sync/dieet"},
        {{"-platform", "offscreen", "-session", "1234abcd", "-reverse"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "none" : c.args.front());
        const Outcome o = Parse(c.args);
        EXPECT_EQ(o.code, -1);
        EXPECT_EQ(o.out + o.err, "");
        EXPECT_EQ(DataDir(), c.dataDir);
    }
    TestApp().SetOption("data-dir", "");
}

// A folder is named by bytes, which need not be UTF-8 (here Latin-1 "caf\xe9"): the program gets
// exactly those, by each way of giving a value.
TEST(CommandLineTest, OptionValuesKeepTheirBytes)
{
    // A null exportTo stands for an option not given. The word after an option is its value even
    // if it looks like an option: in "--export-csv --data-dir --data-dir --" the file is
    // "--data-dir" and the folder "--", and "-session" likewise uses up the "--data-dir" after it.
    // Only the first "=" separates name from value, and of two folders the last one counts.
    const struct {
        std::vector<std::string> args;
        const char* dataDir;
        const char* exportTo;
    } cases[] = {
        {{"--data-dir", "/home/anna/caf\xe9"}, "/home/anna/caf\xe9", nullptr},
        {{"--data-dir=caf\xe9/\xff\xfe=x"}, "caf\xe9/\xff\xfe=x", nullptr},
        {{"-data-dir", "-caf\xe9"}, "-caf\xe9", nullptr},
        {{"--data-dir", "eerst", "-display", ":\xe9", "--data-dir", "caf\xe9"}, "caf\xe9", nullptr},
        {{"--export-csv", "--data-dir", "--data-dir", "--"}, "--", "--data-dir"},
        {{"--export-csv=caf\xe9.csv", "-session", "--data-dir"}, "", "caf\xe9.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        // Parse clears only the data folder, so a file name from the previous case would still be
        // there.
        TestApp().SetOption("export-csv", "");
        const Outcome o = Parse(c.args);
        EXPECT_EQ(o.code, -1) << o.err;
        EXPECT_EQ(DataDir(), c.dataDir);
        CString exportTo;
        EXPECT_EQ(TestApp().GetOption("export-csv", exportTo), TRUE);
        EXPECT_EQ(exportTo, c.exportTo ? c.exportTo : "");
    }
    TestApp().SetOption("data-dir", "");
}

TEST(CommandLineTest, AnOptionOfMoreValuesGetsEachOfThemAsBytes)
{
    // The first value may follow "=", while the others are the next words, even a lone "-".
    // Options before or after the three values are not counted among them.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> values;
    } cases[] = {
        {{"--report", "2027-01-01", "2027-01-31", "rapport.pdf"}, {"2027-01-01", "2027-01-31", "rapport.pdf"}},
        {{"--report=2027-01-01", "2027-01-31", "caf\xe9.pdf", "--rows"}, {"2027-01-01", "2027-01-31", "caf\xe9.pdf"}},
        {{"--rows", "--data-dir", "d", "--report", "a", "-", "c"}, {"a", "-", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        // Emptied before each case, so that the values read back can only come from this parse.
        TestApp().SetOptionValues("report", {});
        const Outcome o = Parse(c.args);
        EXPECT_EQ(o.code, -1) << o.err;
        std::vector<CString> values;
        EXPECT_EQ(TestApp().GetOptionValues("report", values), TRUE);
        std::vector<std::string> got;
        got.reserve(values.size());
        for (const CString& v : values)
            got.push_back(v.Str());
        EXPECT_EQ(got, c.values);
    }
    TestApp().SetOption("data-dir", "");
}

} // namespace
