#include "DayMerge.h"

#include "toolkit/core/Encoding.h"

#include <string>
#include <unordered_map>

namespace {

// How a row is told apart: its description in UTF-8 and its points as shown.
std::string IdentityOf(const CLogRow& row)
{
    CString points;
    points.Format("%.2f", row.points);
    return AfxToUtf8(row.description.View()) + "\t" + points.Str();
}

} // namespace

CLogDay LogRowsNotHeld(const CLogDay& day, const CLogDay& other)
{
    std::unordered_map<std::string, std::size_t> held;
    held.reserve(other.rows.size());
    for (const CLogRow& row : other.rows)
        ++held[IdentityOf(row)];
    CLogDay missing;
    for (const CLogRow& row : day.rows) {
        if (const auto same = held.find(IdentityOf(row)); same != held.end() && same->second > 0) {
            --same->second;
            continue;
        }
        missing.rows.push_back(row);
    }
    return missing;
}

CLogDay LogMergeRows(const CLogDay& base, const CLogDay& other)
{
    CLogDay merged = base;
    for (CLogRow& row : LogRowsNotHeld(other, base).rows)
        merged.rows.push_back(std::move(row));
    return merged;
}
