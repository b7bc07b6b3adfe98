// The reliability drills' own program. Some commands save or load the way the main dialog
// does, in a process of their own, so a drill can kill it, starve it of disk or make its calls
// fail; the others run such processes and check the log they leave.
//
//   drill save LOG KEY [DESCRIPTION POINTS]...  one save; exit 0 when it succeeded
//   drill load LOG KEY                          prints the day's rows; exit 0 found, 2 not found
//   drill make-log LOG BYTES                    a log of about BYTES bytes, with 05/12/2002 inside
//   drill steps LOG FIRST                       saves step FIRST, FIRST+1, ... printing the number
//                                               of steps done before the first and after each one,
//                                               for 30 s at most
//   drill kill DIR KILLS [SEED]                 KILLS runs of `steps`, each killed at a random moment
//   drill race LOG WHO COUNT START_MS           saves COUNT days of its own and a shared day,
//                                               starting at START_MS (ms since 1970)
//   drill two COUNT LOG_A LOG_B                 two `race` at once, through LOG_A and LOG_B (the
//                                               same file), then checks that every day is there
//
// Every failure the day log code returns is printed on stderr, once, as "failed: WHAT (ERROR)":
// WHAT is "not read", "not saved", "busy" (another process kept the lock) or "not locked", ERROR
// the system's text for the errno.
#include "DrillSupport.h"
#include "LogModel.h"

#include "daylog/DaySave.h"
#include "daylog/LogReader.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace drill;

namespace {

const char* ShortForm(FileProblem problem)
{
    switch (problem) {
    case FileProblem::None:
        break;
    case FileProblem::LogUnreadable:
        return "not read";
    case FileProblem::LogNotSaved:
        return "not saved";
    case FileProblem::Busy:
        return "busy";
    case FileProblem::NotLocked:
        return "not locked";
    case FileProblem::LogNotOpened:
        return "not opened";
    case FileProblem::NotWritten:
        return "not written";
    case FileProblem::NotRead:
        return "not read";
    case FileProblem::ExportOverDataFile:
        return "over a data file";
    }
    return "";
}

void Report(const CFileResult& failure)
{
    if (failure.Failed())
        std::fprintf(stderr, "failed: %s (%s)\n", ShortForm(failure.problem), std::strerror(failure.error));
}

// A save through the main dialog's own save operation, over whatever the log holds. Unlike the
// dialog, it also writes a new day without rows, as an empty section: the drills want every kind
// of section.
bool Save(const std::string& log, const std::string& key, const std::vector<Row>& rows)
{
    CLogDay day;
    for (const Row& row : rows)
        day.rows.push_back({CString(row.description), row.points});
    const CLogSaveOutcome outcome = LogSaveDay(CString(log), CString(key), day, nullptr, nullptr, LogEmptyDay::Write);
    Report(outcome.problem);
    return outcome == LogSaveResult::Saved;
}

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SaveCommand(int argc, char** argv)
{
    std::vector<Row> rows;
    for (int i = 4; i + 1 < argc; i += 2)
        rows.push_back({argv[i], std::strtod(argv[i + 1], nullptr)});
    return Save(argv[2], argv[3], rows) ? 0 : 1;
}

int LoadCommand(char** argv)
{
    CLogReader reader;
    reader.SetPath(CString(argv[2]));
    CLogDay day;
    if (!reader.ReadDay(CString(argv[3]), day)) {
        Report(reader.Problem());
        return reader.Failed() ? 1 : 2;
    }
    for (const CLogRow& row : day.rows)
        std::printf("%s\t%.2f\n", row.description.GetString(), row.points);
    return 0;
}

int MakeLogCommand(char** argv)
{
    const std::size_t size = std::strtoul(argv[3], nullptr, 10);
    std::string bytes;
    int d = 0;
    while (bytes.size() < size / 2)
        bytes += OldSection(d++);
    bytes += SectionBytes("05/12/2002", {{"Appel, 1 middelgroot (150 g)", 3.12}});
    while (bytes.size() + OldSection(d).size() <= size)
        bytes += OldSection(d++);
    WriteBytes(argv[2], bytes);
    return 0;
}

int StepsCommand(char** argv)
{
    const std::string log = argv[2];
    const long first = std::strtol(argv[3], nullptr, 10);
    const long long stop = NowMs() + 30000;
    // Ready: the saves begin.
    const std::string ready = std::to_string(first) + "\n";
    if (::write(1, ready.data(), ready.size()) != static_cast<ssize_t>(ready.size()))
        return 1;
    for (long n = first; NowMs() < stop; ++n) {
        if (!Save(log, DayKey(StepDay(n)), StepRows(n)))
            return 1;
        const std::string done = std::to_string(n + 1) + "\n";
        if (::write(1, done.data(), done.size()) != static_cast<ssize_t>(done.size()))
            return 1;
    }
    return 0;
}

std::string RaceKey(int who, int i)
{
    return DayKey(i, 2010 + 10 * who);
}
// A day the old log does not have (its days are 1 to 28 of a month).
const std::string kSharedKey = "12/31/2009";
const std::vector<Row> kSharedRows = {{"Gedeeld, 1 stuk", 1.0}};

int RaceCommand(char** argv)
{
    const std::string log = argv[2];
    const int who = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    const long long start = std::atoll(argv[5]);
    while (NowMs() < start)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        ok &= Save(log, RaceKey(who, i), {{"Kaas van " + std::to_string(who), 1.0 + i}});
        ok &= Save(log, kSharedKey, kSharedRows);
    }
    return ok ? 0 : 1;
}

// --- Running drivers ------------------------------------------------------------------------------

std::set<std::string> TemporaryFiles(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".minvaro.log.", 0) == 0)
            names.insert(name);
    }
    return names;
}

// Where two byte strings part, for a failure message.
std::string Difference(const std::string& found, const std::string& expected)
{
    std::size_t at = 0;
    while (at < found.size() && at < expected.size() && found[at] == expected[at])
        ++at;
    return "size " + std::to_string(found.size()) + " (expected " + std::to_string(expected.size()) +
           "), first difference at byte " + std::to_string(at);
}

// Saves killed at random moments. After each kill the log must be the one before the save under
// way or the one after it, and the only temporary file must be the one that save was writing,
// holding the start of the new log. Leaves the log and, in DIR/restart-day, a day with rows.
int KillCommand(char** argv, int argc)
{
    const fs::path dir = argv[2];
    const int kills = std::atoi(argv[3]);
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : std::random_device{}();
    std::printf("seed %u (give it as the third argument to repeat this run)\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    const fs::path logDir = dir / "log";
    fs::create_directories(logDir);
    const std::string log = (logDir / "minvaro.log").string();
    const std::string errFile = (dir / "driver.err").string();
    LogModel model;
    long done = 0; // saves in the log
    WriteBytes(log, model.Bytes(false));

    int keptOld = 0, landedUnreported = 0, tempLeft = 0, tempEmpty = 0, tempWhole = 0;
    int staleSeen = 0, staleRemoved = 0;
    std::set<std::string> stale; // left by the kill before
    for (int kill = 0; kill < kills; ++kill) {
        const long doneBefore = done;
        int out[2];
        if (::pipe(out) != 0)
            return 2;
        const pid_t pid = Spawn({"steps", log, std::to_string(done)}, out[1], errFile);
        ::close(out[1]);
        // The moment counts from the start of the first save, not of the process.
        CStepReports reports(out[0]);
        reports.WaitForFirst();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        const bool killed = reports.Kill(pid);
        const std::string what = "kill " + std::to_string(kill + 1) + ": ";
        if (!killed) {
            // Built once, as the drill stops here.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            Check(false, what + "the saving process ended by itself (see " + errFile + ")");
            break;
        }

        // Every save it reported is in the log; the one it was busy with may be too.
        const long reported = reports.LastReported(done);
        for (; done < reported; ++done)
            model.Save(DayKey(StepDay(done)), StepRows(done));
        const std::string before = model.Bytes(done > 0);
        LogModel after = model;
        after.Save(DayKey(StepDay(done)), StepRows(done));
        const std::string afterBytes = after.Bytes(true);

        const std::string found = ReadBytes(log);
        const bool isOld = found == before;
        const bool isNew = !isOld && found == afterBytes;
        if (!isOld && !isNew) {
            Check(false, what + "the log is neither the old one nor the new one of save " + std::to_string(done + 1) +
                             ": " + Difference(found, before));
            break;
        }

        // The save under way may leave its temporary file, holding the start of its new log;
        // once its new log is in place there is none. Files earlier kills left are counted
        // apart: whether a later save removes them.
        std::set<std::string> temps = TemporaryFiles(logDir);
        if (isNew || done > doneBefore) {
            for (const std::string& name : stale) {
                ++staleSeen;
                staleRemoved += !temps.count(name);
            }
        }
        for (const std::string& name : stale) {
            temps.erase(name);
            fs::remove(logDir / name);
        }
        stale.clear();
        bool tempsOk = temps.empty();
        if (isNew) {
            ++landedUnreported;
            model = after;
            ++done;
        } else {
            ++keptOld;
            if (temps.size() == 1) {
                ++tempLeft;
                const std::string partial = ReadBytes(logDir / *temps.begin());
                tempsOk = afterBytes.compare(0, partial.size(), partial) == 0;
                tempEmpty += partial.empty();
                tempWhole += partial == afterBytes;
                stale = temps;
            }
        }
        Check(tempsOk, what + std::to_string(temps.size()) +
                           " temporary files beside the log, or one that is not the start of the new log");
    }

    std::printf("kills: %d; the save under way had not replaced the log %d times, had replaced it %d times\n", kills,
                keptOld, landedUnreported);
    std::printf("a temporary file stayed after %d kills (%d empty, %d fully written); a later save removed "
                "%d of %d such files\n",
                tempLeft, tempEmpty, tempWhole, staleRemoved, staleSeen);
    std::printf("saves that went through: %ld\n", done);
    Check(staleRemoved == staleSeen, "a later save removes every temporary file a killed save left");
    // Otherwise the kills all fell between saves and the drill proved nothing.
    Check(tempLeft > 0, "some kills fell inside a save, before its rename");
    for (const std::string& name : stale)
        std::printf("left from the last kill: %s\n", name.c_str());

    // A day that the last save of it left with rows, for the next start of the program.
    std::set<int> later;
    for (long n = done - 1; n >= 0; --n) {
        if (!later.insert(StepDay(n)).second)
            continue;
        if (!StepRows(n).empty()) {
            const std::string key = DayKey(StepDay(n));
            std::ofstream(dir / "restart-day")
                << key.substr(6, 4) << "-" << key.substr(0, 2) << "-" << key.substr(3, 2) << "\n";
            break;
        }
    }
    return Finish();
}

// Splits a log into its sections at every header line; what comes before the first is the
// preamble, returned under the key "".
std::vector<std::pair<std::string, std::string>> Sections(const std::string& bytes)
{
    std::vector<std::pair<std::string, std::string>> sections{{"", ""}};
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line[0] == '[')
            sections.push_back({line.substr(1, line.find(']') - 1), ""});
        sections.back().second += line;
        at = end;
    }
    return sections;
}

// Two copies of the program saving at the same moment, each its own days and, in between,
// a day both save. Every day must be in the log once, with the rows last saved for it.
int TwoCommand(char** argv)
{
    const int count = std::atoi(argv[2]);
    const std::string logA = argv[3];
    const std::string logB = argv[4];
    LogModel old;
    WriteBytes(logB, old.Bytes(false));
    const std::string errFile = logB + ".err";
    fs::remove(errFile);

    const std::string start = std::to_string(NowMs() + 150);
    const pid_t a = Spawn({"race", logA, "0", std::to_string(count), start}, -1, errFile);
    const pid_t b = Spawn({"race", logB, "1", std::to_string(count), start}, -1, errFile);
    int statusA = 0, statusB = 0;
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    const bool bothSaved =
        WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0 && WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0;
    Check(bothSaved, "every save of both copies succeeded (" + ReadBytes(errFile) + ")");

    const std::string bytes = ReadBytes(logB);
    const std::string oldBytes = old.Bytes(true);
    Check(bytes.compare(0, oldBytes.size(), oldBytes) == 0, "the old days are at the start, unchanged");
    std::multiset<std::string> expected;
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < count; ++i)
            expected.insert(SectionBytes(RaceKey(who, i), {{"Kaas van " + std::to_string(who), 1.0 + i}}));
    expected.insert(SectionBytes(kSharedKey, kSharedRows));
    std::multiset<std::string> found;
    for (const auto& [key, section] : Sections(bytes.size() >= oldBytes.size() ? bytes.substr(oldBytes.size()) : ""))
        if (!key.empty() || !section.empty())
            found.insert(section);
    int lost = 0;
    for (const std::string& section : expected)
        lost += !found.count(section);
    Check(lost == 0, std::to_string(lost) + " of " + std::to_string(expected.size()) + " saved days are missing");
    Check(found.size() == expected.size(),
          std::to_string(found.size()) + " new sections in the log, expected " + std::to_string(expected.size()));
    return Finish();
}

} // namespace

int main(int argc, char** argv)
{
    g_self = fs::canonical("/proc/self/exe").string();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "save" && argc >= 4)
        return SaveCommand(argc, argv);
    if (command == "load" && argc == 4)
        return LoadCommand(argv);
    if (command == "make-log" && argc == 4)
        return MakeLogCommand(argv);
    if (command == "steps" && argc == 4)
        return StepsCommand(argv);
    if (command == "kill" && argc >= 4)
        return KillCommand(argv, argc);
    if (command == "race" && argc == 6)
        return RaceCommand(argv);
    if (command == "two" && argc == 5)
        return TwoCommand(argv);
    std::fprintf(stderr, "usage: see the top of tests/reliability/Drill.cpp\n");
    return 2;
}
