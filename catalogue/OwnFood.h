// Adding an own food to the food database, without any window: the file's bytes in, the new
// bytes out, or the reason why not (an OwnFoodError, which the window words for the user). The
// caller writes the bytes (in one checked step).
//
// The new line goes right after the category's last food line, or right after its header line
// when it has no food yet, as the loader sees categories and foods (the same parser). Every
// other byte of the file stays as it was: a file whose last line has no line end gets one
// before the new line, and the new line then ends the file without one, as the old last line
// did. The line is written in the file's own encoding (UTF-8 when the whole file is valid
// UTF-8, else Windows-1252) and with the line end of the line it follows.
#pragma once

#include "diet/Diet.h"

#include <string>
#include <string_view>

enum class OwnFoodError {
    None,
    NoCategory,       // no category chosen
    CategoryChanged,  // the file no longer has that category at that place
    CategoryFull,     // the category holds the most foods the loader reads
    EmptyDescription, // nothing but spaces
    ShortDescription, // fewer than 3 bytes: the loader skips such foods
    LongDescription,  // more than the longest line the loader reads whole allows
    QuoteInDescription,
    ControlInDescription, // a tab, line end or other control character
    NotRepresentable,     // a character the file's encoding does not have
    PointsNotNumber,
    PointsNegative,
    PointsTooHigh,
    NotPlaceable, // the file's lines are such that the new line would not read back as added
};

// What a description may hold at most, in the file's bytes; with the quotes, the points and a
// line end the line still fits the loader's line buffer whole.
inline constexpr std::size_t kMaxFoodDescriptionBytes = 1000;
// The points a food may have at most.
inline constexpr long kMaxFoodHundredths = kDietMaxPortionPoints * 100L;

// Reads the points field: a number with "." or "," as decimal point ("2.5", "2,50"), or an
// amount of kilocalories ("250 kcal", "62,5kcal"), which counts 1 point for 25 kcal; in
// kilocalories a "." or "," before exactly three last digits separates thousands ("1.250 kcal"
// is 1250 kcal). The points in hundredths, rounded to the nearest; OwnFoodError::None when the
// text is valid.
OwnFoodError OwnFoodParsePoints(std::string_view text, long& hundredths);

// The points as the database writes them: two decimals and "." ("2.50").
std::string OwnFoodFormatPoints(long hundredths);

// What OwnFoodAdd asks of a food before it looks for its place: the description's bytes as a
// file of that encoding holds them (utf8File: the whole file is valid UTF-8) and the points in
// hundredths.
OwnFoodError OwnFoodCheck(std::string_view description, std::string_view points, bool utf8File, std::string& text,
                          long& hundredths);
// A food's line as OwnFoodAdd writes it, without its line end.
std::string OwnFoodLine(std::string_view text, long hundredths);

struct COwnFood {
    std::string bytes;       // the whole new file
    std::string description; // the description's bytes as written in the file
    double points = 0;       // its points, as the loader reads them
};

// Adds a food to the category at this place among the categories the loader reads (0 for the
// first), which must still have the name it was loaded with. The description is UTF-8 as typed
// (or Windows-1252 bytes when it is not valid UTF-8); spaces at either end are dropped.
OwnFoodError OwnFoodAdd(std::string_view file, int category, std::string_view categoryName,
                        std::string_view description, std::string_view points, COwnFood& added);
