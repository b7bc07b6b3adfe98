// Any bytes as a food database: the parser reports only what its rules allow.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Checker checker;
    CCatalogueParser parser(checker);
    parser.FeedAll(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
