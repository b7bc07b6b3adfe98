// The weight file, minvaro-gewicht.csv in the data folder: UTF-8, the header "date,weight_kg",
// then one line per weighed day, "2026-12-14,82.5" (ISO date, kilograms with one decimal and "."
// as separator), in date order, LF line ends (CR LF is read too). A spreadsheet opens it as it is,
// and it syncs with the day log. No window code; the window turns the codes here into its texts.
//
// The file is kept as lines, so that a hand-edited file survives the program's writes: a line
// that is no weighing (the header, an empty line, a note, anything unreadable) is kept as it
// stands, where it stands relative to the others. What is read as a weighing:
//   - an ISO date of the calendar (yyyy-mm-dd), a comma, and a weight of 20 to 400 kg, with
//     spaces or tabs allowed around either;
//   - the weight in digits with "." and any number of decimals, rounded to one (half up); in
//     double quotes, as a spreadsheet set to Dutch writes it, also with "," ("82,5");
//   - nothing else on the line: a third field (a note) makes the line one that is kept, as the
//     program would otherwise lose the note at its next write.
// A UTF-8 byte order mark before the first line (as some spreadsheets save) is passed over.
//
// Two lines for one day (a hand edit, two copies of the file merged): the later line in the file
// is the day's weight, as a line added under another replaces what stood above it. The earlier
// one stays in the file until that day is weighed again or removed; then the day is left with one
// line (or none).
#pragma once

#include "FileResult.h"
#include "toolkit/core/CString.h"

#include <string>
#include <string_view>
#include <vector>

// One day's weight: the day as a day number (OverviewDayNumber) and the kilograms in tenths, the
// one decimal the file holds, so that equal weights compare equal.
struct CWeighing {
    int day = 0;
    int tenths = 0;
    double Kg() const { return tenths / 10.0; }
    friend bool operator==(const CWeighing&, const CWeighing&) = default;
};

// The lowest and highest weight taken, in tenths of a kilogram (20 and 400 kg).
constexpr int kWeightMinTenths = 200;
constexpr int kWeightMaxTenths = 4000;

// A line of the file, without its line end.
struct CWeightLine {
    std::string text;      // as it stands in the file; for a weighing the program wrote, as written
    bool weighing = false; // read as a weighing, then `value` holds it; otherwise kept as it stands
    CWeighing value;
    friend bool operator==(const CWeightLine&, const CWeightLine&) = default;
};

class CWeightFile {
public:
    CWeightFile() = default;
    // The file's bytes, split at LF (a CR before it is dropped); a last line without a line end
    // is a line too.
    explicit CWeightFile(std::string_view bytes);

    const std::vector<CWeightLine>& Lines() const { return m_lines; }
    // One weighing per day, in date order (the later line of a day counts, see above).
    std::vector<CWeighing> Weighings() const;
    // Lines that are neither a weighing, nor the header, nor empty: what the reading could not use.
    int Unreadable() const;

    // Sets a day's weight: the day's line is replaced where it stands (its earlier lines, if
    // any, are dropped), or a new line goes in date order among the weighings: after the last
    // one of an earlier day, else before the first one, else at the end. False when the day
    // already had that weight, on one line. The weight is one WeightParseInput gave.
    bool Set(const CWeighing& weighing);
    // Adds the weighings of days the file has no weighing of, each where Set would have put it
    // had they been set one after the other in date order, in one pass however many there are.
    void AddDays(std::vector<CWeighing> weighings);
    // Drops every line of the day; false when it had none.
    bool Remove(int day);

    // The file as it is written: the header first (added when the first line is not the
    // header), every line with LF, every weighing as "yyyy-mm-dd,82.5", kept lines as they stand.
    std::string Text() const;

private:
    std::vector<CWeightLine> m_lines;
};

// The largest weight file that is read: twenty years of daily weighings take some 120 KB, and a
// file far beyond any weight file is not read whole into memory.
inline constexpr std::size_t kWeightFileMaxBytes = std::size_t(16) << 20;

// The header line.
inline constexpr std::string_view kWeightHeader = "date,weight_kg";

// A weighing's line as the program writes it: "2026-12-14,82.5".
std::string WeightLineOf(const CWeighing& weighing);

// A typed weight: "82,5", "82.5" or "82", white space around it allowed; rounded to one decimal
// (half up), then 20 to 400 kg.
enum class WeightInputError {
    None,
    Empty,     // nothing typed
    NotNumber, // anything but digits with at most one "," or "." between digits
    TooLow,    // below 20 kg (a minus sign counts as below)
    TooHigh,   // above 400 kg
};
WeightInputError WeightParseInput(std::string_view text, int& tenths);

// Reads the weight file; a missing file is an empty one (and sets *missing when asked). NotRead
// when it is there but cannot be read: no permission, a folder or a pipe in its place (EISDIR,
// EINVAL), larger than any weight file (EFBIG), an I/O error.
CFileResult WeightReadFile(const CString& path, CWeightFile& file, bool* missing = nullptr);

// One change to the weight file at `path`, as a copy of the program makes it: under the data
// folder's lock (the one a day's save takes, from logPath, the day log), the file is read again,
// the change applied to what it holds now (so that a weighing another copy saved meanwhile is
// kept) and the whole file replaced in one checked step (FileReplace: a file the user may not
// write is never replaced, a failure leaves the old file). A missing file is made by the first
// weighing; nothing is written when the change changes nothing. `now`, when given, receives the
// file as it stands afterwards (as read, when the write failed; untouched when the read did).
// Fails as the folder lock (Busy, NotLocked), the read (NotRead) or the replacement (NotWritten).
CFileResult WeightSetDay(const CString& path, const CString& logPath, const CWeighing& weighing,
                         CWeightFile* now = nullptr);
CFileResult WeightRemoveDay(const CString& path, const CString& logPath, int day, CWeightFile* now = nullptr);
