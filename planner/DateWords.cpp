/*
 * Spells a date out in Dutch from its own name tables, so the wording does not follow the system's
 * language settings.
 */
#include "DateWords.h"

#include "daylog/Overview.h"

namespace {

const char* const kWeekdays[] = {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
const char* const kMonths[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                               "juli",    "augustus", "september", "oktober", "november", "december"};

} // namespace

CString DateInWords(const CTime& day)
{
    const int number = OverviewDayNumber(day.GetYear(), day.GetMonth(), day.GetDay());
    CString text;
    // OverviewWeekday must count from Monday as 0; months run from 1, so January takes kMonths[0].
    text.Format("%s %d %s %d", kWeekdays[OverviewWeekday(number)], day.GetDay(), kMonths[day.GetMonth() - 1],
                day.GetYear());
    return text;
}
