// What the day log must hold after a run of saves, worked out without the day log code: a
// list of sections in the order they were first saved, each replaced where it stands. The
// drills compare the file on disk with it byte for byte.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace drill {

struct Row {
    std::string description;
    double points;
};

// A day key of the form MM/DD/YYYY for day number d: twelve months of 28 days a year, from 2000.
inline std::string DayKey(int d, int firstYear = 2000)
{
    char key[48];
    std::snprintf(key, sizeof key, "%02d/%02d/%04d", 1 + d % 12, 1 + (d / 12) % 28, firstYear + d / 336);
    return key;
}

inline std::string TwoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A section as the program writes it: the total is the sum of the rows, in their order.
inline std::string SectionBytes(const std::string& key, const std::vector<Row>& rows)
{
    double total = 0;
    for (const Row& row : rows)
        total += row.points;
    std::string bytes = "[" + key + "]\r\nTotaal=" + TwoDecimals(total) + "\r\n";
    for (const Row& row : rows)
        bytes += "\t\"" + row.description + "\"\t" + TwoDecimals(row.points) + "\r\n";
    return bytes;
}

// The log the kill drill starts from: a line before the first section, one in Windows-1252,
// and a few thousand days, some of them with bare LF line ends.
constexpr int kOldDays = 2000;
inline std::string OldSection(int d)
{
    std::string bytes = SectionBytes(DayKey(d), {{"Oude boterham " + std::to_string(d), 2.5}, {"Thee", 0}});
    if (d % 97 == 0) {
        std::string lf;
        for (char c : bytes)
            if (c != '\r')
                lf += c;
        return lf;
    }
    return bytes;
}
inline std::string OldPreamble()
{
    return "Dagboek van Ans\r\ncaf\xe9 au lait\n";
}

// Save number n of a run of saves: a day among the old ones or a few hundred new ones, with
// 0 to 3 rows; one description holds a "[" and one is Windows-1252 text.
inline int StepDay(long n)
{
    return static_cast<int>((n * 7919) % 2400);
}
inline std::vector<Row> StepRows(long n)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(n % 4));
    const char* names[] = {"Kn\xe4"
                           "ckebr\xf6"
                           "d, 1 stuk",
                           "Soep [groot], 1 kom", "Appel, 1 middelgroot"};
    for (int r = 0; r < n % 4; ++r)
        rows.push_back(
            {std::string(names[r]) + " " + std::to_string(n), static_cast<double>((n * 37 + r * 11) % 1000) / 100});
    return rows;
}

class LogModel {
public:
    // Starts from the old log's bytes as they are on disk.
    LogModel() : m_preamble(OldPreamble())
    {
        for (int d = 0; d < kOldDays; ++d)
            Put(DayKey(d), OldSection(d));
    }

    void Save(const std::string& key, const std::vector<Row>& rows) { Put(key, SectionBytes(key, rows)); }

    // The whole file. Once the program has saved, every line end in it is CR LF.
    std::string Bytes(bool saved) const
    {
        std::string bytes = m_preamble;
        for (const auto& section : m_sections)
            bytes += section;
        if (!saved)
            return bytes;
        std::string crlf;
        crlf.reserve(bytes.size() + 64);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
                crlf += '\r';
            crlf += bytes[i];
        }
        return crlf;
    }

private:
    void Put(const std::string& key, std::string bytes)
    {
        const auto at = m_index.find(key);
        if (at != m_index.end()) {
            m_sections[at->second] = std::move(bytes);
        } else {
            m_index[key] = m_sections.size();
            m_sections.push_back(std::move(bytes));
        }
    }

    std::string m_preamble;
    std::vector<std::string> m_sections;
    std::map<std::string, std::size_t> m_index;
};

} // namespace drill
