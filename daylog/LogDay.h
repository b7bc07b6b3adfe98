// A day of the diary as one value: what the main window shows of it, what the log holds of it,
// and what a save writes. Its rows now; whatever a day or a row comes to hold later (an amount,
// a note) is added here with a default (`= {}`, so that a day made from rows alone stays as it
// is), to the format code that writes and reads it (LogFormat.*: LogDayLines, LogRowOfEntry)
// and to the main window that shows it (ShowDay, ShownDay); "is the day unchanged?" compares
// whole days, so the new field counts at once.
#pragma once

#include "toolkit/core/CString.h"

#include <vector>

struct CLogRow {
    CString description;
    double points = 0;
    bool operator==(const CLogRow&) const = default;
};

struct CLogDay {
    std::vector<CLogRow> rows;

    bool operator==(const CLogDay&) const = default;
    bool IsEmpty() const { return rows.empty(); }
    // The day's total as the log stores it: the sum of its rows' points, in their order.
    double Total() const
    {
        double sum = 0;
        for (const CLogRow& row : rows)
            sum += row.points;
        return sum;
    }
};
