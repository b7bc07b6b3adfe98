// Saving the shown day into the day log. Nothing the user has not seen is ever written over:
// a day is written only while its section in the log is still the one it was loaded from, and
// a day left unchanged is not written at all.
#include "daylog/DayMerge.h"
#include "daylog/DaySave.h"
#include "daylog/LogReader.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kChangedSinceLoadText =
    "Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?\n\n"
    "Samenvoegen: de dag krijgt de rijen van de andere versie, en daarna elk van jouw rijen die daar niet in "
    "staat.\n"
    "Mijn versie: jouw rijen komen in de plaats van de andere versie.\n"
    "Hun versie: de andere versie van de dag wordt getoond.\n\n"
    "Rijen die daarbij wegvallen, worden bewaard in een bestand naast je dagboek.";

// The log's version of a day as it stands now: its rows and its section, or nothing when the
// log cannot be read (the user has then been told).
struct CLogVersionNow {
    CLogDay day;
    CLogDayVersion version;
};

std::optional<CLogVersionNow> ReadVersionNow(const CString& logPath, const CString& key)
{
    CLogReader reader;
    reader.SetPath(logPath);
    CLogVersionNow now;
    const bool found = reader.ReadDay(key, now.day);
    if (reader.Failed()) {
        AfxMessageBox(LogProblemText(reader.Problem()), MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    now.version = CLogDayVersion::Of(found ? reader.Section() : CLogSectionText{});
    return now;
}

} // namespace

void CDietDlg::OnSave()
{
    SaveDay(SaveCause::Button);
}

CDietDlg::SaveOutcome CDietDlg::SaveDay(SaveCause cause)
{
    // Decided before any lock or temporary file, so that days can be browsed wherever the log
    // can be read, a read-only folder included.
    if (cause != SaveCause::Button && !m_shownDay.IsChanged())
        return SaveOutcome::Done;
    const CLogDay day = m_shownDay.Day();

    CLogDayVersion written;
    const CLogSaveOutcome outcome = LogSaveDay(m_logPath, DayKey(), day, &m_shownDay.LoadedVersion(), &written);
    if (outcome.result == LogSaveResult::Changed) {
        // At a session end nobody can answer: the log's version stays, as nothing is written
        // over without the user's word, and the rows are kept beside it.
        if (cause == SaveCause::SessionEnd) {
            KeepUnsavedDay(day, "was changed by another copy of the program since it was shown here");
            return SaveOutcome::Done;
        }
        return SaveChangedDay(day);
    }
    switch (outcome.result) {
    case LogSaveResult::Saved:
        m_shownDay.Saved(written);
        ShowAverage();
        return SaveOutcome::Done;
    case LogSaveResult::NothingToSave:
        m_shownDay.Saved(CLogDayVersion::Of({}));
        return SaveOutcome::Done;
    case LogSaveResult::Changed:
        break;
    case LogSaveResult::Failed:
        // Told once, when the save fails, before whatever the caller then asks.
        AfxMessageBox(LogProblemText(outcome.problem), MB_OK | MB_ICONERROR);
        break;
    }
    if (cause == SaveCause::SessionEnd)
        KeepUnsavedDay(day, "could not be saved into the day log");
    return SaveOutcome::Failed;
}

CDietDlg::SaveOutcome CDietDlg::SaveChangedDay(const CLogDay& shown)
{
    const CString key = DayKey();
    // Asked again for as long as the log changes between the answer and the save.
    for (;;) {
        std::optional<CLogVersionNow> now = ReadVersionNow(m_logPath, key);
        if (!now)
            return SaveOutcome::Failed;
        // The other copy saved these very rows: nothing to choose between.
        if (CShownDay::AsShown(now->day) == shown) {
            m_shownDay.Saved(now->version);
            ShowAverage();
            return SaveOutcome::Done;
        }

        const TASKDIALOG_BUTTON buttons[] = {
            {kAnswerMerge, "&Samenvoegen"}, {kAnswerMine, "&Mijn versie"}, {kAnswerTheirs, "&Hun versie"}};
        TASKDIALOGCONFIG question;
        question.hwndParent = m_hWnd;
        question.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        question.pszMainIcon = TD_WARNING_ICON;
        question.pszContent = kChangedSinceLoadText;
        question.cButtons = 3;
        question.pButtons = buttons;
        question.nDefaultButton = kAnswerMerge;
        int answer = IDCANCEL;
        TaskDialogIndirect(&question, &answer);
        // The session ended while the question was open: its end kept the rows beside the log.
        if (IsEnded() || AfxIsSessionEnding())
            return SaveOutcome::Done;
        if (answer != kAnswerMerge && answer != kAnswerMine && answer != kAnswerTheirs)
            return SaveOutcome::Cancelled;

        // The log as it stands after the answer: it may have changed while the question was open.
        now = ReadVersionNow(m_logPath, key);
        if (!now)
            return SaveOutcome::Failed;
        const CLogDay theirs = CShownDay::AsShown(now->day);
        if (answer == kAnswerTheirs) {
            CString kept;
            if (!SetAsideRows(LogRowsNotHeld(shown, theirs), kept))
                return SaveOutcome::Failed;
            // One step: Ctrl+Z brings the rows back as they were shown.
            m_shownDay.Replace(theirs, SelectedRows());
            m_shownDay.Saved(now->version);
            ShowAverage();
            if (!kept.IsEmpty())
                AfxMessageBox("De andere versie van de dag wordt nu getoond. Jouw rijen die daar niet in staan, zijn "
                              "bewaard in:\n\n" +
                                  kept + "\n\nCtrl+Z zet ze terug; bij de volgende start kun je ze samenvoegen.",
                              MB_OK | MB_ICONINFORMATION);
            return SaveOutcome::KeptLogVersion;
        }

        const CLogDay target = answer == kAnswerMerge ? LogMergeRows(theirs, shown) : shown;
        CString kept;
        if (answer == kAnswerMine && !SetAsideRows(LogRowsNotHeld(theirs, shown), kept))
            return SaveOutcome::Failed;
        CLogDayVersion written;
        const CLogSaveOutcome outcome = LogSaveDay(m_logPath, key, target, &now->version, &written);
        if (outcome.result != LogSaveResult::Saved && outcome.result != LogSaveResult::NothingToSave &&
            !kept.IsEmpty()) {
            // The log was not written: the rows set aside are still in it, or were changed there
            // since; the file would only offer them twice.
            std::remove(kept.GetString());
            std::erase(m_askedCopies, kept);
            kept.Empty();
        }
        switch (outcome.result) {
        case LogSaveResult::Changed:
            continue;
        case LogSaveResult::Failed:
            AfxMessageBox(LogProblemText(outcome.problem), MB_OK | MB_ICONERROR);
            return SaveOutcome::Failed;
        case LogSaveResult::Saved:
        case LogSaveResult::NothingToSave:
            break;
        }
        // One step: Ctrl+Z brings back the rows as they were shown before the merge.
        if (answer == kAnswerMerge)
            m_shownDay.Replace(target, SelectedRows());
        m_shownDay.Saved(outcome.result == LogSaveResult::Saved ? written : CLogDayVersion::Of({}));
        ShowAverage();
        if (!kept.IsEmpty())
            AfxMessageBox("Jouw versie van de dag is opgeslagen. De rijen van de andere versie die daar niet in staan, "
                          "zijn bewaard in:\n\n" +
                              kept + "\n\nBij de volgende start kun je ze samenvoegen.",
                          MB_OK | MB_ICONINFORMATION);
        return SaveOutcome::Done;
    }
}

bool CDietDlg::SetAsideRows(const CLogDay& rows, CString& kept)
{
    kept.Empty();
    if (rows.IsEmpty())
        return true;
    const CFileResult result = LogSaveUnsavedDay(m_logPath, DayKey(), rows, CTime::GetCurrentTime(), kept);
    if (result.Failed()) {
        kept.Empty();
        AfxMessageBox(CString("Er is niets veranderd: de rijen die daarbij wegvallen, kunnen niet naast je dagboek "
                              "worden bewaard (" +
                              FileReasonText(result.error, FileAccess::Writing) + ")."),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    // Made by this window: offered at the next start, not at once while the day is still shown.
    m_askedCopies.push_back(kept);
    return true;
}

void CDietDlg::KeepUnsavedDay(const CLogDay& day, const char* why)
{
    const CString title = AfxGetAppTitle();
    CString kept;
    const CFileResult result = LogSaveUnsavedDay(m_logPath, DayKey(), day, CTime::GetCurrentTime(), kept);
    if (!result.Failed()) {
        std::fprintf(stderr, "%s: the day %s %s; its rows are kept in %s\n", title.GetString(), DayKey().GetString(),
                     why, kept.GetString());
        return;
    }
    std::fprintf(stderr, "%s: the day %s %s, and its rows could not be kept beside the log either: %s\n",
                 title.GetString(), DayKey().GetString(), why, std::strerror(result.error));
    m_unsavedRowsLost = true;
}

void CDietDlg::TellUnsavedDays()
{
    const std::vector<CString> files = LogUnsavedDays(m_logPath);
    if (files.empty())
        return;
    CString text = "Minvaro heeft rijen van een dag niet in je dagboek opgeslagen: de dag was intussen elders "
                   "gewijzigd, of kon niet worden opgeslagen. De rijen zijn bewaard in:\n";
    for (const CString& file : files)
        text += "\n" + file;
    text += "\n\nNeem ze over en verwijder of verplaats daarna het bestand; tot dan komt deze melding bij elke "
            "start terug.";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
