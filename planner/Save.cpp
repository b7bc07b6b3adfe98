// Saving the shown day into the day log. Nothing the user has not seen is ever written over:
// a day is written only while its section in the log is still the one it was loaded from, and
// a day left unchanged is not written at all.
#include "daylog/DaySave.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kChangedSinceLoadText = "Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?";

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

    const CString key = DayKey();
    CLogDayVersion written;
    CLogSaveOutcome outcome = LogSaveDay(m_logPath, key, day, &m_shownDay.LoadedVersion(), &written);
    if (outcome.result == LogSaveResult::Changed) {
        // At a session end nobody can answer: the log's version stays, as nothing is written
        // over without the user's word, and the rows are kept beside it.
        if (cause == SaveCause::SessionEnd) {
            KeepUnsavedDay(day, "was changed by another copy of the program since it was shown here");
            return SaveOutcome::Done;
        }
        if (AfxMessageBox(kChangedSinceLoadText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            LoadDay();
            return SaveOutcome::KeptLogVersion;
        }
        outcome = LogSaveDay(m_logPath, key, day, nullptr, &written);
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
    CString text = "Minvaro kon bij het afsluiten rijen van een dag niet in je dagboek opslaan: de dag was "
                   "intussen elders gewijzigd, of kon niet worden opgeslagen. De rijen zijn bewaard in:\n";
    for (const CString& file : files)
        text += "\n" + file;
    text += "\n\nNeem ze over en verwijder of verplaats daarna het bestand; tot dan komt deze melding bij elke "
            "start terug.";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
