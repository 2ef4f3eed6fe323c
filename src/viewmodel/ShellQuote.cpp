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

std::string analysisCommandText(std::string_view videoPath, const std::vector<std::string>& angles,
                                const std::vector<std::string>& sounds)
{
    std::string command = "tessaly analyze " + shellQuote(videoPath);
    for (const auto& angle : angles) command += " --angle " + shellQuote(angle);
    for (const auto& sound : sounds) command += " --sound " + shellQuote(sound);
    return command + " --top 10 --json";
}

} // namespace orvane
