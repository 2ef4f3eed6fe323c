/*
 * Quotes arguments for pasting into a POSIX shell and builds the hand-run analysis command from an
 * episode's files. Each file path goes through shellQuote, so a path with spaces or shell
 * characters stays one word.
 */
#include "ShellQuote.h"

namespace orvane {
namespace {

// Characters a shell still interprets between double quotes ('!' through interactive history
// expansion).
constexpr std::string_view kSpecialInDoubleQuotes = "\"$`\\!";

} // namespace

std::string shellQuote(std::string_view argument)
{
    // Without special characters, double quotes are enough: "my clip.mp4" and "it's.mp4" are
    // wrapped as they are, and an empty argument gives "".
    if (argument.find_first_of(kSpecialInDoubleQuotes) == std::string_view::npos)
        return "\"" + std::string(argument) + "\"";

    std::string quoted = "'";
    for (char c : argument) {
        // Inside single quotes nothing is special, but a ' cannot appear there, so each one closes
        // the quote, adds an escaped quote and reopens: it's$ becomes 'it'\''s$'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string analysisCommandText(const EpisodeFiles& files)
{
    std::string command = "tessaly analyze " + shellQuote(files.recording.string());
    for (const auto& angle : files.angles) command += " --angle " + shellQuote(angle.string());
    for (const auto& sound : files.sounds) command += " --sound " + shellQuote(sound.string());
    // The recording comes first, then every angle and every sound, each after its own flag; the
    // fixed options end the command.
    return command + " --top 10 --json";
}

} // namespace orvane
