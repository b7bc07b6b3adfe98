// The foods eaten most often ("Vaak gegeten"): which descriptions the log holds on which days,
// gathered in the pass that already reads the whole log for the average
// (CLogReader::AveragePoints), and ranked from there for any shown day without reading it again.
//
// A row counts once, whatever its amount: "2 x Appel" is one row of Appel. A day counts as the
// main window shows it: the first section with its key (mm/dd/yyyy), its entries as the reader
// takes them; sections whose header is no date are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The span ranked: the shown day and the 55 days before it (8 weeks).
inline constexpr int kOftenEatenDays = 56;
inline constexpr std::size_t kOftenEatenMax = 30;

// A calendar date as a count of days (0 is 1 January 1970), so that spans are subtractions.
int LogDayNumber(int year, int month, int day);

class COftenEaten {
public:
    // One food of the span: its description as logged without an amount prefix, its rows, and
    // where its last row stands in the log's day order (a later day, or later in the same day,
    // is higher).
    struct CCount {
        std::string_view food;
        int rows = 0;
        std::size_t last = 0;
    };

    void Clear();
    // The pass hands over every header line, and every entry line of the section it opens.
    void OnHeader(std::string_view line);
    void OnEntry(std::string_view line);
    // After the pass: puts the rows in day order.
    void Finish();

    // The foods logged in the kOftenEatenDays days ending with day (a LogDayNumber), in no
    // particular order.
    std::vector<CCount> Window(int day) const;
    bool empty() const { return m_rows.empty(); }

private:
    struct CRow {
        int day;
        std::uint32_t food;
    };
    struct CHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // Each description once; a row holds its number, so a log of 20 years costs 8 bytes a row.
    std::unordered_map<std::string, std::uint32_t, CHash, std::equal_to<>> m_ids;
    std::vector<std::string_view> m_names; // by number, into m_ids' keys (which never move)
    // In blocks: growing it never copies the rows nor touches more fresh memory than they take,
    // which at start-up costs more than the work itself.
    std::deque<CRow> m_rows;
    std::vector<int> m_daysSeen;                 // during the pass, ascending: a second section of a day is not shown
    int m_day = std::numeric_limits<int>::min(); // the section's day; the least int: no day
};

// The ranking: most rows first, a tie to the food logged last (the later day; on the same day
// the one whose last row stands lower in the day). Only foods that known accepts are listed,
// at most max of them.
std::vector<std::string_view> LogRankOftenEaten(std::vector<COftenEaten::CCount> counts,
                                                const std::function<bool(std::string_view)>& known,
                                                std::size_t max = kOftenEatenMax);
