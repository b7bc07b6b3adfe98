// Any bytes as a food database: the pieces are those a line buffer reads, and the parser reports
// only what its rules allow.
#include "catalogue/CatalogueParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Checker : CCatalogueParser::Sink {
    bool sawCategory = false;
    void OnCategory(std::string_view name) override
    {
        sawCategory = true;
        if (name.find_first_of("[]\r\n") != std::string_view::npos || name.find('\0') != std::string_view::npos)
            std::abort();
    }
    void OnFood(std::string_view description, double) override
    {
        if (!sawCategory || description.size() < 3 || description.find('"') != std::string_view::npos ||
            description.find('\0') != std::string_view::npos || description.size() > CCatalogueParser::kPieceBytes)
            std::abort();
    }
};

// The pieces cover the bytes in order; each holds at most one line end, at its end (LF, CR LF or
// a CR alone), and one without a line end fills the buffer or ends the bytes. A CR LF is split
// only where the buffer is full at its CR.
void CheckPieces(std::string_view bytes)
{
    std::size_t at = 0;
    CatalogueForEachPiece(bytes, CCatalogueParser::kPieceBytes, [&](std::string_view piece) {
        if (piece.empty() || piece.size() > CCatalogueParser::kPieceBytes || piece.data() != bytes.data() + at)
            std::abort();
        at += piece.size();
        std::string_view text = piece;
        if (text.ends_with("\r\n"))
            text.remove_suffix(2);
        else if (text.ends_with('\n') || text.ends_with('\r'))
            text.remove_suffix(1);
        if (text.find_first_of("\r\n") != std::string_view::npos)
            std::abort();
        const bool ended = text.size() < piece.size();
        if (!ended && piece.size() < CCatalogueParser::kPieceBytes && at < bytes.size())
            std::abort();
        if (piece.back() == '\r' && at < bytes.size() && bytes[at] == '\n' &&
            piece.size() < CCatalogueParser::kPieceBytes)
            std::abort();
    });
    if (at != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckPieces(bytes);
    Checker checker;
    CCatalogueParser parser(checker);
    parser.FeedAll(bytes);
    return 0;
}
