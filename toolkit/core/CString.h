// A byte string. The program's files are 8-bit text whose bytes must come back unchanged, so
// CString never converts: it holds exactly the bytes it was given. Conversion to screen text
// happens only where a string meets a control (see Encoding.h).
#pragma once

#include "Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int n) : m_s(s, static_cast<std::size_t>(n)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(char ch, int repeat) : m_s(static_cast<std::size_t>(repeat > 0 ? repeat : 0), ch) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const char* GetString() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }
    std::string_view View() const { return m_s; }
    const std::string& Str() const { return m_s; }

    char GetAt(int i) const { return m_s[static_cast<std::size_t>(i)]; }
    char operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char ch) { m_s[static_cast<std::size_t>(i)] = ch; }

    CString& operator+=(const CString& o) { return m_s += o.m_s, *this; }
    CString& operator+=(const char* s) { return m_s += (s ? s : ""), *this; }
    CString& operator+=(char ch) { return m_s += ch, *this; }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, char b) { return a += b; }

    // Byte comparison.
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    int Compare(const char* s) const { return m_s.compare(s ? s : ""); }

    // Positions are byte offsets; -1 means not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    CString Left(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString Right(int n) const;

    // Removes every occurrence of ch; returns how many were removed.
    int Remove(char ch);
    int Replace(const char* from, const char* to);
    // White space here is the C locale's: space, TAB, LF, VT, FF, CR.
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    CString& TrimLeft(char ch);

    // Upper and lower case with accented letters folded: valid UTF-8 text stays UTF-8, anything
    // else is taken as Windows-1252 and stays Windows-1252.
    CString& MakeUpper();
    CString& MakeLower();

    // printf-style formatting that never depends on the user's locale: "." is always the
    // decimal point. Supports flags, width, precision and d i u x X c s f F e E g G p %.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);

private:
    std::string m_s;
};

// Number conversion in the manner of atof, independent of the locale: leading white space,
// an optional sign, digits with an optional "." and fraction and an optional exponent; reading
// stops at the first character that does not fit; no number gives 0. Hex and inf/nan are not
// numbers here, and a number beyond the range of a double (1e999) gives 0 as well.
double AfxAtof(std::string_view text);

// White space as the C locale knows it: space, TAB, LF, VT, FF, CR.
inline bool AfxIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without white space at either end.
inline std::string_view AfxTrim(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && AfxIsSpace(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && AfxIsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The text with every one of the given characters taken out.
std::string AfxWithout(std::string_view text, std::string_view chars);
