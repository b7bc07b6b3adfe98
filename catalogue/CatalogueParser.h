// The food database's line rules, without any window: the loader, the tests, the fuzzer and
// the benchmark all go through this one piece.
//
// The file is read in pieces of at most 1023 bytes, as a 1024-byte line buffer reads it: a line
// with its line end if that fits, else the first 1023 bytes, the rest coming as further pieces.
// A line ends at LF, CR LF or a CR alone (files from old Macs).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CCatalogueParser {
public:
    static constexpr std::size_t kPieceBytes = 1023;

    struct Sink {
        virtual ~Sink() = default;
        virtual void OnCategory(std::string_view name) = 0;
        // Only for foods that count: a description of at least 3 bytes after a category line.
        // The description is the piece's own bytes where it needed no change, else a copy that
        // lasts until the next piece.
        virtual void OnFood(std::string_view description, double points) = 0;
    };

    explicit CCatalogueParser(Sink& sink) : m_sink(sink) {}

    // One piece as read; it ends at its first NUL byte, as a C string does.
    void Feed(std::string_view piece);

    // Splits bytes into the pieces a line buffer would read and feeds them all.
    void FeedAll(std::string_view bytes);

private:
    Sink& m_sink;
    std::string m_description; // a description with its quotes taken out
    bool m_inCategory = false;
    bool m_first = true;
};

// A sink that knows where in the bytes the piece being parsed stands, for the code that changes the
// file where the loader saw something (own foods, meals, the merge of a conflict copy).
class CCataloguePlacedSink : public CCatalogueParser::Sink {
protected:
    // Parses all of bytes into this sink, piece after piece as the loader reads them.
    void ParsePlaced(std::string_view bytes);
    // The piece being parsed: where it starts and ends in the bytes.
    std::size_t PieceStart() const { return m_pieceStart; }
    std::size_t PieceEnd() const { return m_pieceEnd; }

private:
    std::size_t m_pieceStart = 0;
    std::size_t m_pieceEnd = 0;
};

// Splits bytes into pieces of at most maxBytes, each ending after a line end where one comes
// first (CR LF whole where both fit), in time linear in the size of bytes.
void CatalogueForEachPiece(std::string_view bytes, std::size_t maxBytes,
                           const std::function<void(std::string_view)>& fn);

// The food database's line ends, for the code that adds lines to it (own foods, the merge of a
// conflict copy), so that both place a line alike. A line ends at LF, CR LF or a CR alone.
// Whether a line ends right before `at`: after an LF, or after a CR that no LF follows.
bool CatalogueEndsLine(std::string_view file, std::size_t at);
// Where the line that holds `at` ends, after its line end (the file's end when it has none).
std::size_t CatalogueAfterLineEnd(std::string_view file, std::size_t at);
// The line end that ends the line before `at`, where a line ends.
std::string CatalogueLineEndBefore(std::string_view file, std::size_t at);
// The file's first line end, LF when it has none.
std::string CatalogueFirstLineEnd(std::string_view file);
