// The program's fixed settings.
#pragma once

// Where the mail link sends its message: the maker's address.
inline constexpr const char* kMakerMailAddress = "maker@minvaro.example";

// The user's settings in minvaro.ini in the data folder (CWinApp's profile calls), so that they
// travel with the diary: the sections and keys, in one place.
inline constexpr const char* kSettingsWeightSection = "Gewicht";
inline constexpr const char* kSettingsHeightKey = "Lengte";       // cm, as last typed in the BMI's field
inline constexpr const char* kSettingsGoalKey = "Streefgewicht";  // kg with "." and one decimal: "75.0"
inline constexpr const char* kSettingsTempoKey = "Tempo";         // kg a week to lose, "0.50" (Budget)
inline constexpr const char* kSettingsBudgetSection = "Budget";   // a line per change: "2027-01-04=45.00"
inline constexpr const char* kSettingsPeriodSection = "Perioden"; // the period last chosen, per window:
inline constexpr const char* kSettingsOverviewKey = "Overzicht";  // "4 weken", "8 weken", "Jaar" or "Alles"
inline constexpr const char* kSettingsWeightKey = "Gewicht";
inline constexpr const char* kSettingsWindowSection = "Venster";        // the main window at its last end:
inline constexpr const char* kSettingsWindowSizeKey = "Grootte";        // "WIDTHxHEIGHT" in pixels, unmaximised
inline constexpr const char* kSettingsMaximizedKey = "Gemaximaliseerd"; // "1" when it was maximised
