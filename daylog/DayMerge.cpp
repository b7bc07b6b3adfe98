/*
 * Both merges rest on a tally of one day's row digests, built in full before the other day's rows
 * are checked against it, each match using up one count.
 */
#include "DayMerge.h"

#include "AtomicFile.h"
#include "toolkit/core/Encoding.h"

#include <string>

std::uint64_t LogRowIdentity(const CLogRow& row)
{
    CString points;
    points.Format("%.2f", row.points);
    std::string identity = AfxToUtf8(row.description.View());
    // Without the tab, "Appel1" with 2.00 points and "Appel" with 12.00 would both read
    // "Appel12.00" and count as the same row.
    identity += '\t';
    identity += points.View();
    return FileDigest(identity);
}

bool CLogRowsHeld::Lacks(const CLogRow& row)
{
    const auto same = m_held.find(LogRowIdentity(row));
    if (same == m_held.end() || same->second == 0)
        return true;
    --same->second;
    return false;
}

CLogDay LogRowsNotHeld(const CLogDay& day, const CLogDay& other)
{
    CLogRowsHeld held;
    for (const CLogRow& row : other.rows)
        held.Hold(row);
    CLogDay missing;
    for (const CLogRow& row : day.rows)
        if (held.Lacks(row))
            missing.rows.push_back(row);
    return missing;
}

CLogDay LogMergeRows(const CLogDay& base, const CLogDay& other)
{
    CLogDay merged = base;
    for (CLogRow& row : LogRowsNotHeld(other, base).rows)
        merged.rows.push_back(std::move(row));
    return merged;
}
