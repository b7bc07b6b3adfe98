#include "CatalogueParser.h"

#include "toolkit/CString.h"

#include <algorithm>

namespace {

// Every food line passes through here; a table lookup per byte keeps the load close to the
// speed of reading the file.
std::string Without(std::string_view s, std::string_view chars)
{
    bool drop[256] = {};
    for (char c : chars)
        drop[static_cast<unsigned char>(c)] = true;
    std::string out(s.size(), '\0');
    std::size_t n = 0;
    for (char c : s)
        if (!drop[static_cast<unsigned char>(c)])
            out[n++] = c;
    out.resize(n);
    return out;
}

} // namespace

void ForEachPiece(std::string_view bytes, std::size_t maxBytes, const std::function<void(std::string_view)>& fn)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t limit = std::min(bytes.size(), pos + maxBytes);
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf != std::string_view::npos && lf < limit ? lf + 1 : limit;
        fn(bytes.substr(pos, end - pos));
        pos = end;
    }
}

void CCatalogueParser::FeedAll(std::string_view bytes)
{
    ForEachPiece(bytes, kPieceBytes, [this](std::string_view piece) { Feed(piece); });
}

void CCatalogueParser::Feed(std::string_view piece)
{
    if (const auto nul = piece.find('\0'); nul != std::string_view::npos)
        piece = piece.substr(0, nul);
    // A byte-order mark that an editor put before the first line is not part of the text.
    if (m_first && piece.substr(0, 3) == "\xEF\xBB\xBF")
        piece.remove_prefix(3);
    m_first = false;

    const std::size_t start = piece.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return;
    const std::string_view rest = piece.substr(start);

    if (rest.front() == '[') {
        m_sink.OnCategory(Without(rest, "[]\r\n"));
        m_inCategory = true;
        return;
    }
    const std::size_t quote = rest.rfind('"');
    if (quote == std::string_view::npos || quote == 0 || !m_inCategory)
        return;
    const std::string description = Without(rest.substr(0, quote), "\"");
    if (description.size() <= 2)
        return;
    const std::string pointsText = Without(rest.substr(quote), "\r\n\"");
    m_sink.OnFood(description, AfxAtof(pointsText));
}
