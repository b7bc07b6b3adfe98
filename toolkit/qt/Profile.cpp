// The application object's settings: the profile calls on the INI file m_pszProfileName names.
// Nothing here needs Qt; it lives beside the rest of CWinApp.
#include "../Dialog.h"
#include "../core/IniFile.h"
#include "../core/ProfileFile.h"

#include <cstdint>
#include <optional>

namespace {

// The value of the entry, read from the file as it is now; none when the file or the entry is
// not there (or the file cannot be read, or is no INI text).
std::optional<std::string> ReadEntry(const char* file, const char* section, const char* entry)
{
    std::string bytes;
    if (!file || !*file || !section || !entry || !AfxReadProfileFile(file, bytes))
        return std::nullopt;
    return CIniFile(bytes).Get(section, entry);
}

// The number at the start of the text: decimal, or hexadecimal after "0x", with an optional
// sign; what follows it is left out, and beyond 32 bits it wraps. No digits give 0.
UINT NumberOf(std::string_view text)
{
    text = AfxTrim(text); // a value in quotes may have spaces inside them
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint32_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

} // namespace

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    const std::optional<std::string> value = ReadEntry(m_pszProfileName, section, entry);
    return value ? CString(*value) : CString(defaultValue);
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    const std::optional<std::string> value = ReadEntry(m_pszProfileName, section, entry);
    return value && !value->empty() ? NumberOf(*value) : static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (!m_pszProfileName || !*m_pszProfileName || !section)
        return FALSE;
    // Checked before the file is touched, so that a change that cannot be made writes nothing.
    if (!CIniFile::CanHold(section, entry ? entry : "entry", value ? value : ""))
        return FALSE;
    const std::string sectionName(section);
    const std::optional<std::string> entryName = entry ? std::optional<std::string>(entry) : std::nullopt;
    const std::optional<std::string> newValue = value ? std::optional<std::string>(value) : std::nullopt;
    return WriteProfileFile(m_pszProfileName, [&](std::string_view oldBytes) {
        CIniFile file(oldBytes);
        if (!entryName)
            file.RemoveSection(sectionName);
        else if (!newValue)
            file.Remove(sectionName, *entryName);
        else
            file.Set(sectionName, *entryName, *newValue);
        return file.Text();
    });
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteProfileString(section, entry, text);
}

BOOL CWinApp::WriteProfileFile(const CString& path, const ProfileChangeCallback& change)
{
    std::string oldBytes;
    if (!AfxReadProfileFile(path, oldBytes))
        return FALSE;
    const std::string newBytes = change(oldBytes);
    if (newBytes == oldBytes)
        return TRUE;
    return AfxReplaceProfileFile(path, newBytes) ? TRUE : FALSE;
}
