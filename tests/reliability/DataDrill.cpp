// The drills for the data folder's files besides the day log: the weights, the settings and the
// food database, written through the program's own functions (WeightSetDay, the locked whole-file
// change the settings and own foods go through, LogMergeFile), in processes of their own so that
// a drill can kill them or run two at once.
//
//   data_drill steps KIND DIR FIRST        writes step FIRST, FIRST+1, ... of KIND (weights or
//                                          settings) into DIR, printing the number of steps done
//                                          before the first and after each one, for 30 s at most
//   data_drill kill KIND DIR KILLS [SEED]  KILLS runs of `steps`, each killed at a random moment
//                                          or as the write makes its temporary file: the file is
//                                          the old one or the new one each time
//   data_drill mixed DIR WHO COUNT START   COUNT rounds from START (ms since 1970) of a weighing,
//                                          a setting, an own food, a merge, a day's save and rows
//                                          set aside, each of its own (WHO tells the two apart)
//   data_drill two DIR COUNT               two `mixed` at once on one folder, then checks that
//                                          nothing either wrote is missing
//
// Every failure the file code returns is printed on stderr as "failed: WHAT (ERROR)".
#include "DrillSupport.h"
#include "catalogue/OwnFood.h"
#include "daylog/AtomicFile.h"
#include "daylog/DaySave.h"
#include "daylog/LogMerge.h"
#include "daylog/LogReader.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "toolkit/core/IniFile.h"
#include "toolkit/core/ProfileFile.h"
#include "toolkit/core/Time.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Report(const CFileResult& result, const char* what)
{
    if (result.Failed())
        std::fprintf(stderr, "failed: %s, problem %d (%s)\n", what, static_cast<int>(result.problem),
                     std::strerror(result.error));
    return !result.Failed();
}

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// --- The files of a data folder ------------------------------------------------------------------

struct CFolder {
    explicit CFolder(const fs::path& dir) : dir(dir) {}
    fs::path dir;
    CString Log() const { return CString((dir / "minvaro.log").string()); }
    CString Weights() const { return CString((dir / "minvaro-gewicht.csv").string()); }
    CString Settings() const { return CString((dir / "minvaro.ini").string()); }
    CString Catalogue() const { return CString((dir / "minvaroDB.txt").string()); }
};

// A setting changed as the program's profile calls change one: the whole file, under the lock.
CFileResult SetSetting(const CFolder& folder, const std::string& key, const std::string& value)
{
    const CString path = folder.Settings();
    return FileChangeUnderLock(
        path, folder.Log(), [&](std::string& bytes) { return AfxReadProfileFile(path, bytes); },
        [&](const std::string& old) -> std::optional<std::string> {
            CIniFile file(old);
            file.Set("Drill", key, value);
            return file.Text();
        });
}

// An own food added to the first category as the main window adds one.
CFileResult AddOwnFood(const CFolder& folder, const std::string& description)
{
    const CString path = folder.Catalogue();
    OwnFoodError error = OwnFoodError::None;
    const CFileResult result = FileChangeUnderLock(
        path, folder.Log(), [&](std::string& bytes) { return FileReadWhole(path, bytes); },
        [&](const std::string& file) -> std::optional<std::string> {
            COwnFood added;
            error = OwnFoodAdd(file, 0, "Fruit", description, "1,5", added);
            if (error != OwnFoodError::None)
                return std::nullopt;
            return added.bytes;
        });
    if (error != OwnFoodError::None)
        std::fprintf(stderr, "failed: own food %s refused (%d)\n", description.c_str(), static_cast<int>(error));
    return error == OwnFoodError::None ? result : CFileResult{FileProblem::NotWritten, EINVAL};
}

// --- Kills in the middle of a write --------------------------------------------------------------

const int kFirstDay = OverviewDayNumber(2020, 1, 6);

// Step n of a run: one weighing of 60 days, or one of 30 settings, with a value of its own.
CWeighing WeighingOfStep(long n)
{
    return {kFirstDay + static_cast<int>((n * 7) % 60), 700 + static_cast<int>(n % 500)};
}
std::string SettingKeyOfStep(long n)
{
    return "Sleutel" + std::to_string(n % 30);
}

// What the file holds after one step more, worked out in memory with the file code's own rules.
std::string AfterStep(const std::string& kind, const std::string& before, long n)
{
    if (kind == "weights") {
        CWeightFile file(before);
        return file.Set(WeighingOfStep(n)) ? file.Text() : before;
    }
    CIniFile file(before);
    file.Set("Drill", SettingKeyOfStep(n), std::to_string(n));
    return file.Text();
}

// The file each run starts from: large enough that a kill often lands inside its write.
std::string FirstBytes(const std::string& kind)
{
    std::string bytes;
    if (kind == "weights") {
        bytes = "date,weight_kg\n# op de weegschaal van de badkamer\n";
        for (int d = 0; d < 3000; ++d) {
            int year = 0, month = 0, day = 0;
            OverviewDateOfDayNumber(kFirstDay - 3000 + d, year, month, day);
            char line[64];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d.%d\n", year, month, day, 80 + d % 7, d % 10);
            bytes += line;
        }
        return bytes;
    }
    bytes = "; instellingen\r\n[Gewicht]\r\nLengte=180\r\n";
    for (int s = 0; s < 200; ++s) {
        bytes += "[Sectie " + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 10; ++k)
            bytes += "Sleutel" + std::to_string(k) + "=waarde " + std::to_string(s * 10 + k) + "\r\n";
    }
    return bytes;
}

CString FileOfKind(const CFolder& folder, const std::string& kind)
{
    return kind == "weights" ? folder.Weights() : folder.Settings();
}

int StepsCommand(char** argv)
{
    const std::string kind = argv[2];
    const CFolder folder{fs::path(argv[3])};
    const long first = std::strtol(argv[4], nullptr, 10);
    const long long stop = NowMs() + 30000;
    const std::string ready = std::to_string(first) + "\n";
    if (::write(1, ready.data(), ready.size()) != static_cast<ssize_t>(ready.size()))
        return 1;
    for (long n = first; NowMs() < stop; ++n) {
        const CFileResult result = kind == "weights" ? WeightSetDay(folder.Weights(), folder.Log(), WeighingOfStep(n))
                                                     : SetSetting(folder, SettingKeyOfStep(n), std::to_string(n));
        if (!Report(result, kind.c_str()))
            return 1;
        const std::string done = std::to_string(n + 1) + "\n";
        if (::write(1, done.data(), done.size()) != static_cast<ssize_t>(done.size()))
            return 1;
    }
    return 0;
}

std::set<std::string> TemporaryFiles(const fs::path& dir, const std::string& base)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (FileIsTempOf(name, base))
            names.insert(name);
    }
    return names;
}

// Writes killed at random moments. After each kill the file must be the one before the write
// under way or the one after it, and the only temporary file the one that write was making,
// holding the start of the new file; a later write removes what a killed one left.
int KillCommand(int argc, char** argv)
{
    const std::string kind = argv[2];
    const fs::path dir = argv[3];
    const int kills = std::atoi(argv[4]);
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)) : std::random_device{}();
    std::printf("%s: seed %u (give it as the last argument to repeat this run)\n", kind.c_str(), seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    fs::create_directories(dir);
    const CFolder folder{dir};
    const fs::path file = FileOfKind(folder, kind).Str();
    const std::string base = file.filename().string();
    const std::string errFile = (dir / "driver.err").string();
    std::string model = FirstBytes(kind);
    WriteBytes(file, model);
    long done = 0;
    int keptOld = 0, landed = 0, tempLeft = 0, staleSeen = 0, staleRemoved = 0;
    std::set<std::string> stale;
    for (int kill = 0; kill < kills; ++kill) {
        const long doneBefore = done;
        int out[2];
        if (::pipe(out) != 0)
            return 2;
        // Every other kill is aimed: at the moment a write makes its temporary file, where a
        // kill at a random moment seldom lands on a file system without syncs to wait for.
        const bool aimed = kill % 2 == 1;
        const int created = aimed ? ::inotify_init1(IN_CLOEXEC) : -1;
        if (created >= 0)
            ::inotify_add_watch(created, dir.c_str(), IN_CREATE);
        const pid_t pid = Spawn({"steps", kind, dir.string(), std::to_string(done)}, out[1], errFile);
        ::close(out[1]);
        CStepReports reports(out[0]);
        reports.WaitForFirst();
        if (created >= 0) {
            alignas(inotify_event) char events[4096];
            bool seen = false;
            pollfd ready{created, POLLIN, 0};
            while (!seen && ::poll(&ready, 1, 2000) > 0) {
                const ssize_t n = ::read(created, events, sizeof events);
                for (ssize_t at = 0; n > 0 && at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    seen = seen || (event->len > 0 && FileIsTempOf(event->name, base));
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            ::close(created);
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random) / 300));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        const bool killed = reports.Kill(pid);
        const std::string what = kind + ", kill " + std::to_string(kill + 1) + ": ";
        if (!killed) {
            Check(false, what + "the writing process ended by itself (see " + errFile + ")");
            break;
        }
        const long reported = reports.LastReported(done);
        for (; done < reported; ++done)
            model = AfterStep(kind, model, done);
        const std::string after = AfterStep(kind, model, done);
        const std::string found = ReadBytes(file);
        const bool isOld = found == model;
        const bool isNew = !isOld && found == after;
        if (!isOld && !isNew) {
            Check(false, what + "the file is neither the old one nor the new one of step " + std::to_string(done + 1) +
                             " (" + std::to_string(found.size()) + " bytes)");
            break;
        }
        std::set<std::string> temps = TemporaryFiles(dir, base);
        // A write went through since the kill before: it must have removed what that kill left.
        if (isNew || done > doneBefore) {
            for (const std::string& name : stale) {
                ++staleSeen;
                staleRemoved += !temps.count(name);
            }
        }
        for (const std::string& name : stale)
            temps.erase(name);
        for (const std::string& name : temps)
            if (stale.count(name) == 0 && !isNew)
                ++tempLeft;
        bool tempsOk = temps.size() <= 1;
        for (const std::string& name : temps)
            tempsOk = tempsOk && after.compare(0, ReadBytes(dir / name).size(), ReadBytes(dir / name)) == 0;
        Check(tempsOk, what + std::to_string(temps.size()) +
                           " new temporary files beside the file, or one that is not the start of the new file");
        // What stays for the next round to remove: the leftovers not yet removed, and this kill's.
        std::set<std::string> left;
        for (const std::string& name : TemporaryFiles(dir, base))
            left.insert(name);
        stale = left;
        if (isNew) {
            ++landed;
            model = after;
            ++done;
        } else {
            ++keptOld;
        }
    }
    std::printf("%s: %d kills; the write under way had not replaced the file %d times, had replaced it %d times; "
                "%d kills left a temporary file, a later write removed %d of %d such files; %ld writes went through\n",
                kind.c_str(), kills, keptOld, landed, tempLeft, staleRemoved, staleSeen, done);
    Check(staleRemoved == staleSeen, kind + ": a later write removes every temporary file a killed one left");
    // Whether any kill fell inside a write is up to chance on a file system without syncs to wait
    // for: the script asks it of all its runs together.
    std::printf("kills inside a write: %d\n", tempLeft);
    if (kind == "weights") {
        CWeightFile read;
        Check(!WeightReadFile(CString(file.string()), read).Failed() && read.Text() == model,
              kind + ": the file left reads as the program last wrote it");
    } else {
        Check(!CIniFile(ReadBytes(file)).IsBroken(), kind + ": the file left reads as settings");
    }
    return Finish();
}

// --- Two copies at once --------------------------------------------------------------------------

std::string OwnDayKey(int who, int i)
{
    char key[48];
    std::snprintf(key, sizeof key, "%02d/%02d/%04d", 1 + i % 12, 1 + i / 12, 2030 + who);
    return key;
}
std::string SavedDayKey(int who, int i)
{
    char key[48];
    std::snprintf(key, sizeof key, "%02d/%02d/%04d", 1 + i % 12, 1 + i / 12, 2040 + who);
    return key;
}
const char* const kSharedDay = "06/15/2025";
std::string Row(const std::string& description, const char* points)
{
    return "\t\"" + description + "\"\t" + points + "\r\n";
}

CTime SetAsideTime(int who, int i)
{
    return CTime(2050, 1, 1, 12, who, i);
}

int MixedCommand(char** argv)
{
    const CFolder folder{fs::path(argv[2])};
    const int who = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    const long long start = std::atoll(argv[5]);
    const std::string copy = (folder.dir / ("kopie-" + std::to_string(who) + ".log")).string();
    while (NowMs() < start)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const std::string tag = std::to_string(who) + "-" + std::to_string(i);
        ok &= Report(WeightSetDay(folder.Weights(), folder.Log(), {kFirstDay + who * 1000 + i, 800 + i}), "weighing");
        ok &= Report(SetSetting(folder, "Van" + tag, tag), "setting");
        ok &= Report(AddOwnFood(folder, "Eigen " + tag), "own food");
        // A copy of the log from elsewhere: a day of its own and a row of its own on a shared day.
        WriteBytes(copy, "[" + OwnDayKey(who, i) + "]\r\nTotaal=1.00\r\n" + Row("Kopie " + tag, "1.00") + "[" +
                             kSharedDay + "]\r\nTotaal=2.00\r\n" + Row("Gedeeld " + tag, "2.00"));
        CLogMerge merge;
        ok &= Report(LogMergeFile(folder.Log(), CString(copy), merge), "merge");
        CLogDay day{{{CString("Bewaard " + tag), 0.5}}};
        const CLogSaveOutcome saved = LogSaveDay(folder.Log(), CString(SavedDayKey(who, i)), day, nullptr);
        ok &= Report(saved.problem, "save") && saved.result == LogSaveResult::Saved;
        // Rows set aside beside the log, as an answer to the save's question or a session's end
        // keeps them, while the other copy saves.
        CString kept;
        ok &= Report(LogSaveUnsavedDay(folder.Log(), CString(kSharedDay), {{{CString("Opzij " + tag), 0.25}}},
                                       SetAsideTime(who, i), kept),
                     "rows set aside");
    }
    return ok ? 0 : 1;
}

// The rows of a day of the log, one "description=points" each.
std::multiset<std::string> DayRows(const CFolder& folder, const std::string& key)
{
    CLogReader reader;
    reader.SetPath(folder.Log());
    CLogDay day;
    reader.ReadDay(CString(key), day);
    std::multiset<std::string> rows;
    for (const CLogRow& row : day.rows)
        rows.insert(row.description.Str() + "=" + std::to_string(static_cast<int>(row.points * 100 + 0.5)));
    return rows;
}

int TwoCommand(char** argv)
{
    const CFolder folder{fs::path(argv[2])};
    const int count = std::atoi(argv[3]);
    fs::create_directories(folder.dir);
    WriteBytes(folder.Catalogue().Str(), "[Fruit]\n\"Appel\" 0.5\n[Groente]\n\"Prei\" 0.25\n");
    WriteBytes(folder.Settings().Str(), "[Gewicht]\nLengte=180\n");
    WriteBytes(folder.Weights().Str(), "date,weight_kg\n2019-12-31,90.0\n");
    WriteBytes(folder.Log().Str(), "[" + std::string(kSharedDay) + "]\r\nTotaal=0.50\r\n" + Row("Appel", "0.50"));
    const std::string errFile = (folder.dir / "two.err").string();
    fs::remove(errFile);

    const std::string start = std::to_string(NowMs() + 150);
    const pid_t a = Spawn({"mixed", folder.dir.string(), "0", std::to_string(count), start}, -1, errFile);
    const pid_t b = Spawn({"mixed", folder.dir.string(), "1", std::to_string(count), start}, -1, errFile);
    int statusA = 0, statusB = 0;
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    Check(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0 && WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0,
          "every write of both copies succeeded (" + ReadBytes(errFile) + ")");

    CWeightFile weights;
    Check(!WeightReadFile(folder.Weights(), weights).Failed(), "the weights read");
    const std::vector<CWeighing> weighings = weights.Weighings();
    const std::set<std::pair<int, int>> held = [&] {
        std::set<std::pair<int, int>> pairs;
        for (const CWeighing& w : weighings)
            pairs.insert({w.day, w.tenths});
        return pairs;
    }();
    std::string settingsBytes;
    Check(AfxReadProfileFile(folder.Settings(), settingsBytes), "the settings read");
    const CIniFile settings(settingsBytes);
    const std::string catalogue = ReadBytes(folder.Catalogue().Str());
    const std::multiset<std::string> shared = DayRows(folder, kSharedDay);
    int lostWeighings = 0, lostSettings = 0, lostFoods = 0, lostDays = 0, lostRows = 0, lostSetAside = 0;
    for (int who = 0; who < 2; ++who) {
        for (int i = 0; i < count; ++i) {
            const std::string tag = std::to_string(who) + "-" + std::to_string(i);
            lostWeighings += !held.count({kFirstDay + who * 1000 + i, 800 + i});
            lostSettings += settings.Get("Drill", "Van" + tag) != tag;
            const std::string food = "\"Eigen " + tag + "\" 1.50\n";
            const std::size_t at = catalogue.find(food);
            lostFoods += at == std::string::npos || catalogue.find(food, at + 1) != std::string::npos;
            lostDays += DayRows(folder, OwnDayKey(who, i)) != std::multiset<std::string>{"Kopie " + tag + "=100"};
            lostDays += DayRows(folder, SavedDayKey(who, i)) != std::multiset<std::string>{"Bewaard " + tag + "=50"};
            lostRows += shared.count("Gedeeld " + tag + "=200") != 1;
            const std::string kept =
                "minvaro (niet opgeslagen " + SetAsideTime(who, i).Format("%Y-%m-%d %H%M%S").Str() + ").log";
            lostSetAside += ReadBytes(folder.dir / kept) !=
                            "[" + std::string(kSharedDay) + "]\r\nTotaal=0.25\r\n" + Row("Opzij " + tag, "0.25");
        }
    }
    const std::string of = " of " + std::to_string(2 * count);
    Check(lostWeighings == 0, std::to_string(lostWeighings) + of + " weighings are missing");
    Check(weighings.size() == std::size_t(2 * count + 1), std::to_string(weighings.size()) + " weighings in the file");
    Check(lostSettings == 0, std::to_string(lostSettings) + of + " settings are missing");
    Check(settings.Get("Gewicht", "Lengte") == "180", "the setting that was there is kept");
    Check(lostFoods == 0, std::to_string(lostFoods) + of + " own foods are missing or there twice");
    Check(lostDays == 0, std::to_string(lostDays) + " of " + std::to_string(4 * count) +
                             " days merged or saved are missing or not as written");
    Check(lostRows == 0, std::to_string(lostRows) + of + " rows merged into the shared day are missing or doubled");
    Check(shared.count("Appel=50") == 1, "the shared day keeps its own row");
    Check(lostSetAside == 0, std::to_string(lostSetAside) + of + " files of rows set aside are missing or not whole");
    int temps = 0;
    for (const auto& entry : fs::directory_iterator(folder.dir))
        temps += entry.path().filename().string().find(".minvaro-save-") != std::string::npos;
    Check(temps == 0, std::to_string(temps) + " temporary files are left");
    return Finish();
}

} // namespace

int main(int argc, char** argv)
{
    g_self = fs::canonical("/proc/self/exe").string();
    const std::string command = argc > 1 ? argv[1] : "";
    const bool kind = argc > 2 && (std::string(argv[2]) == "weights" || std::string(argv[2]) == "settings");
    if (command == "steps" && argc == 5 && kind)
        return StepsCommand(argv);
    if (command == "kill" && argc >= 5 && kind)
        return KillCommand(argc, argv);
    if (command == "mixed" && argc == 6)
        return MixedCommand(argv);
    if (command == "two" && argc == 4)
        return TwoCommand(argv);
    std::fprintf(stderr, "usage: see the top of tests/reliability/DataDrill.cpp\n");
    return 2;
}
