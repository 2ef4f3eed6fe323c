#include "ShellQuote.h"

namespace orvane {
namespace {

// Characters a shell still interprets between double quotes ('!' through interactive history
// expansion).
constexpr std::string_view kSpecialInDoubleQuotes = "\"$`\\!";

} // namespace

std::string shellQuote(std::string_view argument)
{
    if (argument.find_first_of(kSpecialInDoubleQuotes) == std::string_view::npos)
        return "\"" + std::string(argument) + "\"";

    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string analysisCommandText(std::string_view videoPath)
{
    return "tessaly analyze " + shellQuote(videoPath) + " --top 10 --json";
}

} // namespace orvane
