#include "DaySave.h"

#include "LogWriter.h"

namespace {

bool StillAsRead(const CLogDayBase& base, const CLogWriter& writer)
{
    const bool hasSection = !writer.OldSection().empty();
    // After a failed read the caller showed no rows of the day, so only a log that still has no
    // section for it can take the caller's rows without losing any.
    if (base.kind != CLogDayBase::Kind::Section)
        return !hasSection;
    return hasSection && writer.OldSection() == base.section;
}

} // namespace

LogSaveResult LogSaveDay(const CString& path, const CString& key, double total, const std::vector<CLogRow>& rows,
                         const CLogDayBase* base, CLogDayBase* written, LogEmptyDay emptyDay)
{
    CLogWriter writer;
    writer.SetPath(path);
    const bool hadSection = writer.CopyUntilDay(key);
    if (writer.Failed())
        return LogSaveResult::Failed;
    if (base && !StillAsRead(*base, writer)) {
        writer.Abandon();
        return LogSaveResult::Changed;
    }
    if (!hadSection && rows.empty() && emptyDay == LogEmptyDay::Skip) {
        // A day only looked at: nothing to keep, and no empty day to drag the average down.
        writer.Abandon();
        return LogSaveResult::NothingToSave;
    }
    writer.WriteHeader(key);
    writer.WriteTotal(total);
    for (const CLogRow& row : rows)
        writer.WriteEntry(row.description, row.points);
    if (!writer.Commit())
        return LogSaveResult::Failed;
    if (written)
        *written = CLogDayBase::Of(writer.NewSection());
    return LogSaveResult::Saved;
}
