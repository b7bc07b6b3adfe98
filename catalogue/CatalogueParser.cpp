#include "CatalogueParser.h"

#include "toolkit/core/CString.h"

#include <algorithm>

void CatalogueForEachPiece(std::string_view bytes, std::size_t maxBytes,
                           const std::function<void(std::string_view)>& fn)
{
    // The next LF and the next CR at or after pos (npos when there is none), each looked for
    // again only once pos has passed it: a file without line ends is searched once, not once
    // per piece.
    std::size_t lf = bytes.find('\n');
    std::size_t cr = bytes.find('\r');
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (lf < pos)
            lf = bytes.find('\n', pos);
        if (cr < pos)
            cr = bytes.find('\r', pos);
        const std::size_t limit = std::min(bytes.size(), pos + maxBytes);
        const std::size_t eol = std::min(lf, cr);
        std::size_t end = limit;
        if (eol < limit) {
            // CR LF is one line end, unless the buffer is full at its CR.
            end = eol + (eol == cr && lf == eol + 1 && lf < limit ? 2 : 1);
        }
        fn(bytes.substr(pos, end - pos));
        pos = end;
    }
}

void CCataloguePlacedSink::ParsePlaced(std::string_view bytes)
{
    CCatalogueParser parser(*this);
    CatalogueForEachPiece(bytes, CCatalogueParser::kPieceBytes, [&](std::string_view piece) {
        m_pieceStart = static_cast<std::size_t>(piece.data() - bytes.data());
        m_pieceEnd = m_pieceStart + piece.size();
        parser.Feed(piece);
    });
}

void CCatalogueParser::FeedAll(std::string_view bytes)
{
    CatalogueForEachPiece(bytes, kPieceBytes, [this](std::string_view piece) { Feed(piece); });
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
        m_sink.OnCategory(AfxWithout(rest, "[]\r\n"));
        m_inCategory = true;
        return;
    }
    const std::size_t quote = rest.rfind('"');
    if (quote == std::string_view::npos || quote == 0 || !m_inCategory)
        return;
    // Most lines need no copy: a description without quotes inside is the piece's own bytes, and
    // a points text whose only line end is its last is read where it stands.
    std::string_view description = rest.substr(0, quote);
    if (description.front() == '"')
        description.remove_prefix(1); // the opening quote
    if (description.find('"') != std::string_view::npos) {
        m_description = AfxWithout(description, "\"");
        description = m_description;
    }
    if (description.size() <= 2)
        return;
    std::string_view points = rest.substr(quote + 1);
    while (!points.empty() && (points.back() == '\n' || points.back() == '\r'))
        points.remove_suffix(1);
    const bool plain = points.find_first_of("\r\n") == std::string_view::npos;
    m_sink.OnFood(description, plain ? AfxAtof(points) : AfxAtof(AfxWithout(points, "\r\n")));
}

bool CatalogueEndsLine(std::string_view file, std::size_t at)
{
    const char last = file[at - 1];
    return last == '\n' || (last == '\r' && (at == file.size() || file[at] != '\n'));
}

std::size_t CatalogueAfterLineEnd(std::string_view file, std::size_t at)
{
    const std::size_t eol = file.find_first_of("\r\n", at);
    if (eol == std::string_view::npos)
        return file.size();
    return eol + (file[eol] == '\r' && eol + 1 < file.size() && file[eol + 1] == '\n' ? 2 : 1);
}

std::string CatalogueLineEndBefore(std::string_view file, std::size_t at)
{
    if (file[at - 1] == '\r')
        return "\r";
    return at >= 2 && file[at - 2] == '\r' ? "\r\n" : "\n";
}

std::string CatalogueFirstLineEnd(std::string_view file)
{
    const std::size_t eol = CatalogueAfterLineEnd(file, 0);
    return eol > 0 && CatalogueEndsLine(file, eol) ? CatalogueLineEndBefore(file, eol) : "\n";
}
