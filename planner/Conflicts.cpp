// Conflict copies: when two computers changed the diary while apart, the sync tool keeps the
// other version beside the data file. Each is offered for merging, once per run; "Ja" merges
// it in one checked replacement under the data folder's lock, says what came over, and renames
// the copy (only once the merge is on disk) so that it is not offered again. Only a regular
// file of the data folder itself is offered: a link (which a sync tool carries over as a link,
// pointing anywhere on this computer) or a pipe in a copy's name is passed over without a word.
#include "DietDlg.h"

#include "catalogue/CatalogueMerge.h"
#include "daylog/AtomicFile.h"
#include "daylog/ConflictCopy.h"
#include "daylog/DataMerge.h"
#include "daylog/LogMerge.h"
#include "planner/MergeTexts.h"
#include "planner/Messages.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {

struct CCandidate {
    CString path;
    MergeKind kind;
};

// A copy's descriptor, closed at the end of its turn.
class CCopyFile {
public:
    explicit CCopyFile(int fd) : m_fd(fd) {}
    ~CCopyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CCopyFile(const CCopyFile&) = delete;
    CCopyFile& operator=(const CCopyFile&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// A message box runs its own message loop, so this can be called again while a question is still
// open. Such a nested call only leaves a note and returns; the outer call then makes another pass,
// so two rounds of questions never overlap.
void CDietDlg::OfferConflictCopies()
{
    if (m_offeringCopies) {
        m_offerAgain = true;
        return;
    }
    m_offeringCopies = true;
    do {
        // Cleared before the pass, not after it: a request that arrives during the pass must
        // survive to the loop's test.
        m_offerAgain = false;
        OfferConflictCopiesOnce();
    } while (m_offerAgain);
    m_offeringCopies = false;
}

void CDietDlg::OfferConflictCopiesOnce()
{
    const CString settingsPath(AfxGetApp() && AfxGetApp()->m_pszProfileName ? AfxGetApp()->m_pszProfileName : "");
    const std::pair<const CString*, MergeKind> files[] = {{&m_logPath, MergeKind::Log},
                                                          {&m_cataloguePath, MergeKind::Catalogue},
                                                          {&m_weightPath, MergeKind::Weights},
                                                          {&settingsPath, MergeKind::Settings},
                                                          {&m_mealsPath, MergeKind::Meals}};
    std::vector<CCandidate> candidates;
    for (const auto& [path, kind] : files) {
        if (path->IsEmpty())
            continue;
        const std::string target = FileFollowLinks(path->Str());
        for (const CConflictCopy& copy : FileConflictCopies(FileDirectoryOf(target), {FileBaseNameOf(target)}))
            candidates.push_back({CString(copy.path), kind});
    }
    // The rows a session's end kept beside the log are a day log too.
    for (const CString& unsaved : LogUnsavedDays(m_logPath))
        candidates.push_back({unsaved, MergeKind::Log});

    for (const CCandidate& candidate : candidates) {
        if (std::find(m_askedCopies.begin(), m_askedCopies.end(), candidate.path) != m_askedCopies.end())
            continue;
        // Opened before the question, without following a link, and read from what was opened:
        // a link or a pipe put in the copy's place since the folder was looked at is passed over
        // too (and asked about once it is a file again).
        struct stat opened {};
        const CCopyFile copyFile(FileOpenCopy(candidate.path.Str(), opened));
        if (copyFile.Fd() < 0)
            continue;
        m_askedCopies.push_back(candidate.path);
        const std::string name = FileBaseNameOf(candidate.path.Str());
        if (AfxMessageBox(CString(MergeQuestionText(name, candidate.kind)), MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;

        const CString& dataFile = *std::find_if(std::begin(files), std::end(files), [&](const auto& f) {
                                       return f.second == candidate.kind;
                                   })->first;
        const std::string dataName = FileBaseNameOf(FileFollowLinks(dataFile.Str()));
        std::string copy;
        if (candidate.kind != MergeKind::Log && !FileReadWhole(copyFile.Fd(), copy, MergeMaxBytes(candidate.kind))) {
            AfxMessageBox(CString(errno == EFBIG
                                      ? MergeCopyTooLargeText(name, candidate.kind)
                                      : MergeFailedText(name, candidate.path, {FileProblem::NotRead, errno})),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        std::vector<CMergeLine> lines;
        std::string refused; // why a merge that would not be read back was not written
        CFileResult result;
        // Merged without the lock and written under the lock every save takes, the file read
        // again there: a save of another copy of the program in between is not lost, and none
        // waits on the merge itself.
        const auto merge = [&](const std::function<std::optional<std::string>(const std::string&)>& of) {
            return DataMergeFile(dataFile, m_logPath, MergeMaxBytes(candidate.kind), of);
        };
        switch (candidate.kind) {
        case MergeKind::Log: {
            CLogMerge logMerge;
            result = LogMergeFile(m_logPath, copyFile.Fd(), candidate.path, logMerge);
            lines = MergeLinesOfLog(logMerge);
            break;
        }
        case MergeKind::Catalogue:
            result = merge([&](const std::string& old) -> std::optional<std::string> {
                const CCatalogueMerge merged = CatalogueMergeBytes(old, copy);
                lines = MergeLinesOfCatalogue(merged);
                refused = MergeCatalogueLimitText(name, merged, dataName);
                return refused.empty() ? std::optional<std::string>(merged.bytes) : std::nullopt;
            });
            break;
        case MergeKind::Weights:
            result = merge([&](const std::string& old) -> std::optional<std::string> {
                const CWeightMerge merged = WeightMergeBytes(old, copy);
                lines = MergeLinesOfWeights(merged);
                refused = merged.tooLarge ? MergeTooLargeText(name, candidate.kind, dataName) : std::string();
                return refused.empty() ? std::optional<std::string>(merged.bytes) : std::nullopt;
            });
            break;
        case MergeKind::Meals:
            result = merge([&](const std::string& old) -> std::optional<std::string> {
                const CMealMerge merged = MealMergeBytes(old, copy);
                lines = MergeLinesOfMeals(merged);
                refused = merged.tooLarge ? MergeTooLargeText(name, candidate.kind, dataName) : std::string();
                return refused.empty() ? std::optional<std::string>(merged.bytes) : std::nullopt;
            });
            break;
        case MergeKind::Settings:
            result = merge([&](const std::string& old) -> std::optional<std::string> {
                const CSettingsMerge merged = SettingsMergeBytes(old, copy);
                lines = MergeLinesOfSettings(merged);
                refused = merged.tooLarge ? MergeTooLargeText(name, candidate.kind, dataName) : std::string();
                return refused.empty() ? std::optional<std::string>(merged.bytes) : std::nullopt;
            });
            break;
        }
        if (result.Failed() || !refused.empty()) {
            AfxMessageBox(
                CString(!refused.empty()
                            ? refused
                            : MergeFailedText(name, result.problem == FileProblem::NotRead ? candidate.path : dataFile,
                                              result)),
                MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The merge is on disk (the replacement synced it): only now may the copy go aside.
        const std::string renamed = FileMarkMerged(candidate.path.Str(), &opened);
        std::string text = MergeSummaryText(name, lines, candidate.kind);
        text += renamed.empty()
                    ? "\n\n" + name + " kon niet worden hernoemd: " + FileReasonText(errno, FileAccess::Writing) + "."
                    : "\n\nDe tweede versie heet nu " + FileBaseNameOf(renamed) + ".";
        AfxMessageBox(CString(text), MB_OK | MB_ICONINFORMATION);

        // Show what the files now hold.
        switch (candidate.kind) {
        case MergeKind::Log:
            // A day changed on screen stays: its save asks, as the log's version now differs.
            if (!m_shownDay.IsChanged())
                LoadDay();
            ShowAverage();
            ReadWeek();
            ShowTotalDescription();
            break;
        case MergeKind::Catalogue:
            ReloadCatalogueKeepingChoice();
            break;
        case MergeKind::Weights:
            FollowWeights();
            break;
        case MergeKind::Settings:
            FollowBudget();
            break;
        case MergeKind::Meals:
            FollowMeals();
            break;
        }
    }
}
