#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"
#include "ShellCommand.h"

// Real media made and inspected with the ffmpeg and ffprobe tools, so the exporter is checked
// against what other software reads from its files.
namespace orvane::testmedia {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

using testsupport::scratchFolder;

// The names of the entries of `folder`, sorted.
std::set<std::string> fileNamesIn(const std::filesystem::path& folder);

using testsupport::commandOutput;
using testsupport::quoted;

// Runs the ffmpeg tool with `arguments` (quiet, overwrite); true on exit status 0.
bool ffmpeg(const std::string& arguments);

// ffprobe's streams and format as JSON; with `countFrames` each stream carries nb_read_frames.
nlohmann::json probe(const std::filesystem::path& file, bool countFrames = true);
// Where in the file the first video packet at or after `seconds` begins, in bytes; -1 when none does.
std::int64_t videoPacketOffset(const std::filesystem::path& file, double seconds);
// The stream of a kind ("video", "audio") from probe(), or null.
nlohmann::json streamOf(const nlohmann::json& probed, const std::string& kind);

// A stream's average frame rate from probe(); 0 when unknown.
double frameRate(const nlohmann::json& stream);

// Checks the first video stream of `probed`: HEVC tagged hvc1, 1080 x 1920 yuv420p, `frames` frames
// at `framesPerSecond`, and the file `seconds` long.
void expectVerticalHevc(const nlohmann::json& probed, const std::string& frames, double framesPerSecond,
                        double seconds);

// The display matrix's turn of a stream from probe(), in degrees anticlockwise as ffprobe reports it.
int displayRotation(const nlohmann::json& stream);

// The picture shown at `seconds`, as 8-bit RGB rows, turned upright as the ffmpeg tool shows it.
class DecodedFrame {
public:
    DecodedFrame(const std::filesystem::path& file, double seconds);
    bool valid() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// The dominant tone of the first audio stream, from its zero crossings.
double toneFrequency(const std::filesystem::path& file);

struct LoudnessReading {
    double integratedLufs = 0.0;
    double truePeakDbtp = 0.0;
};

// The first audio stream measured by the ffmpeg tool's ebur128 filter (EBU R128 with true peak); not a
// number when it could not be measured, so no bound holds for it.
LoudnessReading measuredLoudness(const std::filesystem::path& file);
// When the first video stream first turns bright (mean luma over half in the middle of the picture,
// so a letterboxed flash counts too), in seconds of the file's timeline, read at its constant frame
// rate; -1 when it never does.
double flashSeconds(const std::filesystem::path& file);
// When the first video stream turns bright, each time it does after a darker frame.
std::vector<double> flashTimes(const std::filesystem::path& file);
// When the first audio stream first gets loud (over a quarter of full scale), in seconds of the file's
// timeline; -1 when it never does.
double beepSeconds(const std::filesystem::path& file);
// When the first audio stream gets loud, each time after at least `quietSeconds` below the threshold.
std::vector<double> beepTimes(const std::filesystem::path& file, double quietSeconds = 0.2);

// The largest sample of the first audio stream over all its channels, decoded as float (1 is full scale).
double peakLevel(const std::filesystem::path& file);

// A recording whose red rises from 0 at the left edge to 255 at the right (green and blue at 40), so
// a pixel's red tells which source column it shows, with a quiet 440 Hz tone (about -30 LUFS).
bool makeColumnRamp(const std::filesystem::path& file, int width, int height, double seconds);
// The source column of a ramp `rampWidth` wide that the middle of the picture at `seconds` shows;
// -1 when there is no picture there.
double rampColumnShown(const std::filesystem::path& file, double seconds, int rampWidth);
// The bright-green pixels (every second one, both ways) in the lower half of the picture at `seconds`:
// caption text over the ramp, which has none.
int captionInkOverRamp(const std::filesystem::path& file, double seconds);

// True when every channel is within `tolerance` of the expected colour.
bool near(const Rgb& actual, const Rgb& expected, int tolerance = 40);
std::string text(const Rgb& colour);

} // namespace orvane::testmedia
