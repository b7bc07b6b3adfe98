// Following the data files while the window is open: a sync tool brings another computer's
// changes, and they show without a restart. Every notice is weighed against what the window
// last read or wrote, so that our own saves, and changes that show nothing new, leave the window
// as it is: no selection, scroll position, undo step or focus is lost to them.
#include "daylog/AtomicFile.h"
#include "daylog/LogReader.h"
#include "planner/DietDlg.h"
#include "planner/Settings.h"
#include "toolkit/FileWatch.h"

#include <sys/stat.h>

namespace {

std::uint64_t DigestOfFile(const CString& path)
{
    std::string bytes;
    return FileReadWhole(path, bytes) ? FileDigest(bytes) : 0;
}

CString FolderOf(const CString& path)
{
    const std::size_t slash = path.Str().rfind('/');
    return slash == std::string::npos ? CString(".") : CString(path.Str().substr(0, slash == 0 ? 1 : slash));
}

} // namespace

void CDietDlg::FollowFiles()
{
    m_heightEdit.GetWindowText(m_keptHeight);
    const char* settings = AfxGetApp() ? AfxGetApp()->m_pszProfileName : nullptr;
    // In the order of FollowedFile; a file the window was not given stands as the folder, whose
    // notices then only reach OnDataFolderChanged.
    const CString folder = FolderOf(m_logPath);
    const std::vector<CString> paths = {m_logPath.IsEmpty() ? folder : m_logPath,
                                        m_cataloguePath.IsEmpty() ? folder : m_cataloguePath,
                                        m_weightPath.IsEmpty() ? folder : m_weightPath,
                                        settings && *settings ? CString(settings) : folder,
                                        folder,
                                        m_mealsPath.IsEmpty() ? folder : m_mealsPath};
    m_filesWatch = AfxWatchFiles(this, WM_FOLLOW_FILES, paths);
}

LRESULT CDietDlg::OnFollowFiles(WPARAM file, LPARAM)
{
    switch (file) {
    case kFollowLog:
        if (!m_logPath.IsEmpty())
            FollowLog();
        break;
    case kFollowCatalogue:
        if (!m_cataloguePath.IsEmpty())
            FollowCatalogue();
        break;
    case kFollowWeights: {
        // A weight typed in the field to see its BMI stays; one the weighings put there follows.
        CString now;
        m_weightEdit.GetWindowText(now);
        if (now.IsEmpty() || now == m_followedWeight)
            FollowWeights();
        break;
    }
    case kFollowSettings:
        FollowSettings();
        break;
    case kFollowFolder:
        OnDataFolderChanged();
        break;
    case kFollowMeals:
        if (!m_mealsPath.IsEmpty())
            FollowMeals();
        break;
    default:
        break;
    }
    return 0;
}

std::array<long long, 5> CDietDlg::LogIdentity(const CString& path)
{
    struct stat info {};
    if (::stat(path.Str().c_str(), &info) != 0)
        return {};
    return {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
            static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec)};
}

void CDietDlg::FollowLog()
{
    // Unchanged since the average's pass read it (our own save reads it just after writing).
    if (LogIdentity(m_logPath) == m_averagedLog)
        return;
    CLogReader reader;
    reader.SetPath(m_logPath);
    CLogDay day;
    const bool found = reader.ReadDay(DayKey(), day);
    // Unreadable now (perhaps halfway through another program's write): the next notice, or the
    // save, which tells what is wrong, will see it.
    if (reader.Failed())
        return;
    ShowAverage();
    ReadWeek();
    ShowTotalDescription();
    const CLogDayVersion now = CLogDayVersion::Of(found ? reader.Section() : CLogSectionText{});
    // Our own save, or another day changed.
    const CLogDayVersion& loaded = m_shownDay.LoadedVersion();
    if (now.kind == loaded.kind && now.section == loaded.section)
        return;
    // The user's rows stay; when they are saved, the save asks, as the log's version differs.
    if (m_shownDay.IsChanged())
        return;
    // A change from elsewhere, not the user's: the undo steps would bring back a day the log no
    // longer holds, so they go, as at a change of day.
    if (!(CShownDay::AsShown(day) == m_shownDay.LoadedDay()))
        m_shownDay.Follow(day, now);
    else
        m_shownDay.SetLoadedVersion(now);
}

void CDietDlg::FollowCatalogue()
{
    if (DigestOfFile(m_cataloguePath) == m_foodTable.LoadedDigest())
        return;
    ReloadCatalogueKeepingChoice();
}

void CDietDlg::FollowSettings()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    FollowBudget();
    const CString kept = app->GetProfileString(kSettingsWeightSection, kSettingsHeightKey);
    CString field;
    m_heightEdit.GetWindowText(field);
    const CWnd* focus = GetFocus();
    const bool typing = focus && focus->m_hWnd == m_heightEdit.m_hWnd;
    // A height being typed, or typed and not yet kept, is the user's: it stays.
    if (field == kept || !(field == m_keptHeight) || typing) {
        m_keptHeight = kept;
        return;
    }
    if (kept.IsEmpty())
        m_heightEdit.SetWindowText("");
    else
        ShowKeptHeight();
    m_heightEdit.GetWindowText(m_keptHeight);
}

void CDietDlg::OnDataFolderChanged()
{
    // A sync tool may just have put a conflict copy beside the data files; each is asked about
    // once a run, so the many notices of saves cost only a look at the folder.
    OfferConflictCopies();
}
