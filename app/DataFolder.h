// Where the program keeps its data.
//  - A folder named on the command line (--data-dir) holds the food database (the shipped one is
//    copied in when it has none) and the day log, wherever the program is.
//  - Portable: when the program's own folder holds a food database or a day log (the build tree,
//    a folder copied with the program), everything stays beside the program.
//  - Installed: the user's data folder, <data home>/minvaro, made when needed, with the shipped
//    food database copied in at the first start so that the user can change it.
// The shipped files (food database, help page) are installed in ../share/minvaro from the
// program's folder. A folder the program cannot make or write in is reported in one message that
// names it; the program still starts, reading the shipped food database where it has no copy.
//
// The data folder's files are named here and nowhere else: the program takes their paths from
// these functions, and the export refuses to write over any of them.
#pragma once

#include "toolkit/core/CString.h"

#include <vector>

// The data files' names.
inline constexpr const char* kDataCatalogueName = "minvaroDB.txt";
inline constexpr const char* kDataLogName = "minvaro.log";
inline constexpr const char* kDataWeightsName = "minvaro-gewicht.csv";
inline constexpr const char* kDataSettingsName = "minvaro.ini";
inline constexpr const char* kDataMealsName = "minvaro-maaltijden.txt";

// Each data file's path in a folder (with or without its final "/").
CString DataLogPath(const CString& folder);       // the day log, minvaro.log
CString DataCataloguePath(const CString& folder); // the food database, minvaroDB.txt
CString DataWeightPath(const CString& folder);    // the weights, minvaro-gewicht.csv
CString DataSettingsPath(const CString& folder);  // the settings, minvaro.ini
CString DataMealsPath(const CString& folder);     // the meals' recipes, minvaro-maaltijden.txt

struct CDataFolder {
    CString catalogueDir; // where the food database is read; ends with "/"
    CString logDir;       // where the day log is kept; ends with "/"
    CString helpFile;     // the help page; empty when there is none
    CString problem;      // what the user must be told; empty when all is well
};

// Every data file of the folder: those beside the day log, and the food database where it is
// read. Some may not exist (yet).
std::vector<CString> DataFiles(const CDataFolder& folder);

enum class DataFolderUse {
    Prepare, // the folder is made where missing, and the shipped food database copied in
    LookOnly // for a command that only reads: nothing is made or copied
};

// programPath: the program file; chosenDir: the --data-dir option, empty when not given;
// userDataHome: AfxGetUserDataHome().
CDataFolder DataChooseFolder(const CString& programPath, const CString& chosenDir, const CString& userDataHome,
                             DataFolderUse use = DataFolderUse::Prepare);
