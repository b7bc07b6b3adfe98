/*
 * Adds to one file's bytes what only its conflict copy holds, for weighings and for settings, and
 * reports what was added. Both merges parse the two inputs, look up each entry of the copy in the
 * file and set only what is missing there, so the file wins every clash.
 */
#include "DataMerge.h"

#include "WeightFile.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/IniFile.h"

#include <algorithm>
#include <map>

CWeightMerge WeightMergeBytes(std::string_view file, std::string_view copy)
{
    CWeightFile mine(file);
    std::map<int, int> held;
    for (const CWeighing& w : mine.Weighings())
        held.emplace(w.day, w.tenths);
    CWeightMerge merge;
    for (const CWeighing& w : CWeightFile(copy).Weighings()) {
        const auto found = held.find(w.day);
        if (found == held.end()) {
            mine.Set(w);
            merge.added.push_back(w.day);
        } else if (found->second != w.tenths) {
            merge.differing.push_back(w.day);
        }
    }
    // With nothing added the input goes back byte for byte, not as the parser would write it out
    // again.
    merge.bytes = merge.Changed() ? mine.Text() : std::string(file);
    return merge;
}

CSettingsMerge SettingsMergeBytes(std::string_view file, std::string_view copy)
{
    CIniFile mine(file);
    const CIniFile theirs(copy);
    CSettingsMerge merge;
    std::string section;
    // A byte order mark left in place would keep a first line such as "[x]" from starting with
    // "[", and its section would be missed.
    std::size_t at = copy.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (!theirs.IsBroken() && at < copy.size()) {
        std::size_t end = copy.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = copy.size();
        const std::string_view line = AfxTrim(copy.substr(at, end - at));
        at = end + 1;
        if (line.starts_with('[') && line.ends_with(']')) {
            section = AfxTrim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (line.empty() || line.starts_with(';') || equals == std::string_view::npos)
            continue;
        const std::string key(AfxTrim(line.substr(0, equals)));
        // The scan supplies only names and their order; the value is the one the parser holds for
        // that key.
        const std::optional<std::string> value = theirs.Get(section, key);
        if (value && !mine.Get(section, key) && mine.Set(section, key, *value))
            merge.added.push_back(section + "/" + key);
    }
    merge.bytes = merge.Changed() ? mine.Text() : std::string(file);
    return merge;
}
