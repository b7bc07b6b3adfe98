// Conflict copies: when two computers changed the diary while apart, the sync tool keeps the
// other version beside the data file. Each is offered for merging, once per run; "Ja" merges
// it in one checked replacement under the data folder's lock, says what came over, and renames
// the copy (only once the merge is on disk) so that it is not offered again.
#include "DietDlg.h"

#include "catalogue/CatalogueMerge.h"
#include "daylog/AtomicFile.h"
#include "daylog/ConflictCopy.h"
#include "daylog/DataMerge.h"
#include "daylog/FolderLock.h"
#include "daylog/LogMerge.h"
#include "daylog/Overview.h"
#include "planner/MergeTexts.h"
#include "planner/Messages.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

enum class DataKind { Log, Catalogue, Weights, Settings };

struct CCandidate {
    CString path;
    DataKind kind;
};

std::string Utf8(std::string_view bytes)
{
    return AfxToUtf8(bytes);
}

CMergeLine DayLine(int dayNumber, std::string what)
{
    CMergeLine line;
    OverviewDateOfDayNumber(dayNumber, line.year, line.month, line.day);
    line.what = std::move(what);
    return line;
}

} // namespace

void CDietDlg::OfferConflictCopies()
{
    if (m_offeringCopies) {
        m_offerAgain = true;
        return;
    }
    m_offeringCopies = true;
    do {
        m_offerAgain = false;
        OfferConflictCopiesOnce();
    } while (m_offerAgain);
    m_offeringCopies = false;
}

void CDietDlg::OfferConflictCopiesOnce()
{
    const CString settingsPath(AfxGetApp() && AfxGetApp()->m_pszProfileName ? AfxGetApp()->m_pszProfileName : "");
    const std::pair<const CString*, DataKind> files[] = {{&m_logPath, DataKind::Log},
                                                         {&m_cataloguePath, DataKind::Catalogue},
                                                         {&m_weightPath, DataKind::Weights},
                                                         {&settingsPath, DataKind::Settings}};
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
        candidates.push_back({unsaved, DataKind::Log});

    for (const CCandidate& candidate : candidates) {
        if (std::find(m_askedCopies.begin(), m_askedCopies.end(), candidate.path) != m_askedCopies.end())
            continue;
        m_askedCopies.push_back(candidate.path);
        const std::string name = FileBaseNameOf(candidate.path.Str());
        if (AfxMessageBox(CString(MergeQuestionText(name)), MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;

        std::string copy;
        if (!FileReadWhole(candidate.path, copy)) {
            AfxMessageBox(CString(MergeFailedText(name, candidate.path, {FileProblem::NotRead, errno})),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        const CString& dataFile = *std::find_if(std::begin(files), std::end(files), [&](const auto& f) {
                                       return f.second == candidate.kind;
                                   })->first;
        std::vector<CMergeLine> lines;
        CFileResult result;
        // Read again and replaced under the lock every save takes: a save of another copy of
        // the program in between is not lost.
        const auto replace = [&](const std::function<std::string(const std::string&)>& merge) {
            const std::string target = FileFollowLinks(dataFile.Str());
            const std::string log = FileFollowLinks(m_logPath.Str());
            CFolderLock lock;
            if (const CFileResult locked = lock.Acquire(FileDirectoryOf(log), FileBaseNameOf(log)); locked.Failed())
                return locked;
            std::string old;
            if (!FileReadWhole(CString(target), old) && errno != ENOENT)
                return CFileResult{FileProblem::LogUnreadable, errno};
            const std::string merged = merge(old);
            return merged == old ? CFileResult{} : FileReplace(CString(target), merged);
        };
        switch (candidate.kind) {
        case DataKind::Log: {
            CLogMerge merge;
            result = LogMergeFile(m_logPath, candidate.path, merge);
            lines = MergeLinesOfLog(merge);
            break;
        }
        case DataKind::Catalogue:
            result = replace([&](const std::string& old) {
                CCatalogueMerge merge = CatalogueMergeBytes(old, copy);
                for (const CCatalogueMergeItem& item : merge.items) {
                    const std::string category = Utf8(item.category);
                    if (item.food.empty())
                        lines.push_back({0, 0, 0,
                                         (item.notAdded ? "categorie " + category +
                                                              " niet toegevoegd (het bestand "
                                                              "heeft al 100 categorieën)"
                                                        : "nieuwe categorie " + category + " met " +
                                                              std::to_string(item.foods) + " voedingsmiddelen")});
                    else
                        lines.push_back(
                            {0, 0, 0,
                             category + ": " + Utf8(item.food) +
                                 (item.notAdded ? " niet toegevoegd (past niet in het bestand)" : " toegevoegd")});
                }
                return merge.Changed() ? merge.bytes : old;
            });
            break;
        case DataKind::Weights:
            result = replace([&](const std::string& old) {
                CWeightMerge merge = WeightMergeBytes(old, copy);
                for (const int day : merge.added)
                    lines.push_back(DayLine(day, "gewicht toegevoegd"));
                for (const int day : merge.differing)
                    lines.push_back(DayLine(day, "een ander gewicht in de kopie; je eigen gewicht is gehouden"));
                std::sort(lines.begin(), lines.end(), [](const CMergeLine& a, const CMergeLine& b) {
                    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
                });
                return merge.bytes;
            });
            break;
        case DataKind::Settings:
            result = replace([&](const std::string& old) {
                CSettingsMerge merge = SettingsMergeBytes(old, copy);
                for (const std::string& key : merge.added)
                    lines.push_back({0, 0, 0, "instelling " + Utf8(key) + " toegevoegd"});
                return merge.bytes;
            });
            break;
        }
        if (result.Failed()) {
            AfxMessageBox(CString(MergeFailedText(
                              name, result.problem == FileProblem::NotRead ? candidate.path : dataFile, result)),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The merge is on disk (the replacement synced it): only now may the copy go aside.
        const std::string renamed = FileMarkMerged(candidate.path.Str());
        std::string text = MergeSummaryText(name, lines);
        text += renamed.empty()
                    ? "\n\n" + name + " kon niet worden hernoemd: " + FileReasonText(errno, FileAccess::Writing) + "."
                    : "\n\nDe tweede versie heet nu " + FileBaseNameOf(renamed) + ".";
        AfxMessageBox(CString(text), MB_OK | MB_ICONINFORMATION);

        // Show what the files now hold.
        switch (candidate.kind) {
        case DataKind::Log:
            // A day changed on screen stays: its save asks, as the log's version now differs.
            if (!m_shownDay.IsChanged())
                LoadDay();
            ShowAverage();
            break;
        case DataKind::Catalogue:
            ReloadCatalogueKeepingChoice();
            break;
        case DataKind::Weights:
            FollowWeights();
            break;
        case DataKind::Settings:
            break;
        }
    }
}
