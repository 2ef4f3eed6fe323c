/*
 * Helpers that make and inspect real media files by running the ffmpeg and ffprobe tools through
 * the shell and reading what they print. probe runs ffprobe once and returns its JSON. streamOf,
 * frameRate and displayRotation pick values out of that JSON. DecodedFrame, flashTimes and
 * beepTimes use those values to size and time the raw pixels or samples they then ask ffmpeg to
 * decode to standard output. No function here keeps state between calls, and GoogleTest assertions
 * appear only in expectVerticalHevc.
 */
#include "ExportTestMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace orvane::testmedia {

// The throwing overload of directory_iterator is used, so a missing folder raises
// std::filesystem::filesystem_error; subfolders are listed by name but not entered.
std::set<std::string> fileNamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool ffmpeg(const std::string& arguments)
{
    // The fixed flags keep ffmpeg from reading the terminal, print only errors and overwrite an
    // existing output, so callers pass just inputs, options and the output.
    return testsupport::shell("ffmpeg -nostdin -v error -y " + arguments) == 0;
}

nlohmann::json probe(const std::filesystem::path& file, bool countFrames)
{
    // Without countFrames ffprobe reads only headers; -count_frames decodes every stream, which is
    // slower but is what fills nb_read_frames.
    const std::string output = commandOutput(std::string("ffprobe -v error ") + (countFrames ? "-count_frames " : "") +
                                             "-show_streams -show_format -of json " + quoted(file));
    // Parsing with exceptions off gives a discarded value when ffprobe prints nothing usable, so
    // streamOf then finds no stream instead of throwing.
    return nlohmann::json::parse(output, nullptr, false);
}

std::int64_t videoPacketOffset(const std::filesystem::path& file, double seconds)
{
    const nlohmann::json packets = nlohmann::json::parse(
        commandOutput("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,pos -of json " + quoted(file)),
        nullptr, false);
    if (packets.contains("packets")) {
        for (const auto& packet : packets["packets"]) {
            // Packets are taken in the order ffprobe prints them. With packets at 0.0, 0.5 and 1.0
            // and seconds 0.7, the one at 1.0 gives its pos. A missing pts_time reads as 0 and a
            // missing pos as -1.
            if (std::stod(packet.value("pts_time", "0")) >= seconds) {
                return std::stoll(packet.value("pos", "-1"));
            }
        }
    }
    return -1;
}

nlohmann::json streamOf(const nlohmann::json& probed, const std::string& kind)
{
    if (probed.contains("streams")) {
        for (const auto& stream : probed["streams"]) {
            if (stream.value("codec_type", "") == kind) {
                return stream;
            }
        }
    }
    // A null JSON value, which callers test with is_null before reading fields.
    return nullptr;
}

double frameRate(const nlohmann::json& stream)
{
    // ffprobe gives the rate as a fraction: "30000/1001" gives 29.97, and "0/0" hits the
    // denominator guard and gives 0. A non-object stream reads as 0/1.
    const std::string rate = stream.is_object() ? stream.value("avg_frame_rate", "0/1") : "0/1";
    const auto slash = rate.find('/');
    const double denominator = slash == std::string::npos ? 1.0 : std::stod(rate.substr(slash + 1));
    return denominator > 0.0 ? std::stod(rate.substr(0, slash)) / denominator : 0.0;
}

void expectVerticalHevc(const nlohmann::json& probed, const std::string& frames, double framesPerSecond,
                        double seconds)
{
    const nlohmann::json video = streamOf(probed, "video");
    // ASSERT_FALSE returns from this void function on failure, so the field checks below never
    // read a null stream.
    ASSERT_FALSE(video.is_null());
    EXPECT_EQ(video.value("codec_name", ""), "hevc");
    EXPECT_EQ(video.value("codec_tag_string", ""), "hvc1");
    EXPECT_EQ(video.value("width", 0), 1080);
    EXPECT_EQ(video.value("height", 0), 1920);
    EXPECT_EQ(video.value("pix_fmt", ""), "yuv420p");
    EXPECT_DOUBLE_EQ(frameRate(video), framesPerSecond);
    // ffprobe writes nb_read_frames as a string, hence the string parameter; it is present only
    // when probe counted frames.
    EXPECT_EQ(video.value("nb_read_frames", ""), frames);
    // The length comes from the container's format section, not the stream, and may differ by up
    // to 0.06 s.
    EXPECT_NEAR(std::stod(probed["format"].value("duration", "0")), seconds, 0.06);
}

int displayRotation(const nlohmann::json& stream)
{
    // The first side-data entry carrying a rotation wins; a stream with no display matrix reads as
    // 0.
    if (stream.is_object() && stream.contains("side_data_list")) {
        for (const auto& side : stream["side_data_list"]) {
            if (side.contains("rotation")) {
                return side["rotation"].get<int>();
            }
        }
    }
    return 0;
}

DecodedFrame::DecodedFrame(const std::filesystem::path& file, double seconds)
{
    const nlohmann::json video = streamOf(probe(file, false), "video");
    if (video.is_null()) {
        return;
    }
    // Sizes come from the coded stream, so a 1920 x 1080 stream with rotation -90 is swapped below
    // to 1080 x 1920.
    width_ = video.value("width", 0);
    height_ = video.value("height", 0);
    // The ffmpeg tool turns a picture upright as its display matrix says, so a quarter turn swaps the sides.
    if (std::abs(displayRotation(video)) == 90) {
        std::swap(width_, height_);
    }
    // Three decimals, so 2.5 is passed as "2.500"; -ss before -i seeks the input before decoding.
    char position[32] = {};
    std::snprintf(position, sizeof position, "%.3f", seconds);
    std::string raw = commandOutput("ffmpeg -nostdin -v error -ss " + std::string(position) + " -i " + quoted(file) +
                                    " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    // Output that is not exactly one frame of the expected size leaves pixels_ empty and the frame
    // not valid, including no output at all past the end. A 1080 x 1920 frame needs 6,220,800
    // bytes.
    if (raw.size() == static_cast<std::size_t>(width_) * height_ * 3) {
        pixels_.assign(raw.begin(), raw.end());
    }
}

Rgb DecodedFrame::at(int x, int y) const
{
    // Rows are width_ pixels of three bytes each, red first. (2, 1) in a 4-wide frame starts at (1
    // * 4 + 2) * 3 = 18. The frame must be valid and the point inside it.
    const std::size_t offset = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return Rgb{pixels_[offset], pixels_[offset + 1], pixels_[offset + 2]};
}

double toneFrequency(const std::filesystem::path& file)
{
    constexpr int kRate = 16000;
    // The first audio stream is mixed down to mono at 16 kHz as signed 16-bit little-endian
    // samples.
    const std::string raw = commandOutput("ffmpeg -nostdin -v error -i " + quoted(file) + " -map 0:a:0 -ac 1 -ar " +
                                          std::to_string(kRate) + " -f s16le -");
    const std::size_t count = raw.size() / 2;
    if (count < 2) {
        return 0.0;
    }
    const auto sample = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                         (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    };
    // A pure tone changes sign twice per cycle, so sign changes between neighbours count
    // half-cycles.
    int crossings = 0;
    for (std::size_t i = 1; i < count; ++i) {
        if ((sample(i - 1) < 0) != (sample(i) < 0)) {
            ++crossings;
        }
    }
    // 880 crossings over 16000 samples (one second) give 880 / 2 / 1 = 440 Hz.
    return crossings / 2.0 / (static_cast<double>(count) / kRate);
}

LoudnessReading measuredLoudness(const std::filesystem::path& file)
{
    // The summary ebur128 prints at the end: "I: -14.0 LUFS" and, under "True peak:", "Peak: -1.2 dBFS".
    const std::string log = commandOutput("ffmpeg -nostdin -hide_banner -nostats -i " + quoted(file) +
                                          " -map 0:a:0 -af ebur128=peak=true -f null - 2>&1");
    // Both values start as NaN, so a reading that is never found fails any bound a test puts on
    // it.
    LoudnessReading reading{std::nan(""), std::nan("")};
    // strtod skips the spaces after the label. When `from` is npos, find also returns npos, so a
    // log without "True peak:" gives NaN for the peak.
    const auto valueAfter = [&](const std::string& label, std::size_t from) {
        const std::size_t at = log.find(label, from);
        return at == std::string::npos ? std::make_pair(std::nan(""), at)
                                       : std::make_pair(std::strtod(log.c_str() + at + label.size(), nullptr), at);
    };
    // The last "Summary:" is used, so per-frame lines printed before it cannot match the labels.
    const std::size_t summary = log.rfind("Summary:");
    if (summary == std::string::npos) {
        return reading;
    }
    reading.integratedLufs = valueAfter("I:", summary).first;
    reading.truePeakDbtp = valueAfter("Peak:", log.find("True peak:", summary)).first;
    return reading;
}

namespace {

double streamStartSeconds(const nlohmann::json& stream)
{
    // start_time is text in ffprobe's JSON; it offsets frame and sample indices onto the file's
    // timeline.
    return stream.is_object() ? std::stod(stream.value("start_time", "0")) : 0.0;
}

} // namespace

std::vector<double> flashTimes(const std::filesystem::path& file)
{
    const nlohmann::json video = streamOf(probe(file, false), "video");
    if (video.is_null()) {
        return {};
    }
    // Times are frame index divided by this average rate, so they are right only for a constant
    // frame rate.
    const double framesPerSecond = frameRate(video);
    if (framesPerSecond <= 0.0) {
        return {};
    }
    constexpr std::size_t kSide = 16;
    // crop with only a size takes the centre: half the width and a quarter of the height. That is
    // scaled to 16 x 16 grey, 256 bytes per frame; passthrough keeps decoded frames from being
    // dropped or duplicated.
    const std::string raw = commandOutput("ffmpeg -nostdin -v error -i " + quoted(file) +
                                          " -map 0:v:0 -fps_mode passthrough -vf crop=iw/2:ih/4,scale=16:16,format=gray -f rawvideo -");
    std::vector<double> flashes;
    bool bright = false;
    // Only whole frames are read; a short tail is ignored.
    for (std::size_t frame = 0; (frame + 1) * kSide * kSide <= raw.size(); ++frame) {
        long total = 0;
        for (std::size_t i = 0; i < kSide * kSide; ++i) {
            total += static_cast<std::uint8_t>(raw[frame * kSide * kSide + i]);
        }
        const bool wasBright = bright;
        // Bright means a mean over 128. For example, 256 pixels at 200 sum to 51,200, which is
        // over 32,768.
        bright = total > 128L * static_cast<long>(kSide * kSide);
        // Only a dark-to-bright change is recorded, so a flash lasting several frames counts once.
        if (bright && !wasBright) {
            // Frame 45 at 30 fps with start_time 0 gives 1.5 s.
            flashes.push_back(streamStartSeconds(video) + static_cast<double>(frame) / framesPerSecond);
        }
    }
    return flashes;
}

double flashSeconds(const std::filesystem::path& file)
{
    const std::vector<double> flashes = flashTimes(file);
    return flashes.empty() ? -1.0 : flashes.front();
}

std::vector<double> beepTimes(const std::filesystem::path& file, double quietSeconds)
{
    const nlohmann::json audio = streamOf(probe(file, false), "audio");
    if (audio.is_null()) {
        return {};
    }
    constexpr int kRate = 48000;
    const std::string raw = commandOutput("ffmpeg -nostdin -v error -i " + quoted(file) + " -map 0:a:0 -ac 1 -ar " +
                                          std::to_string(kRate) + " -f s16le -");
    std::vector<double> beeps;
    double lastLoud = -std::numeric_limits<double>::infinity();
    // The loop stops before a trailing odd byte.
    for (std::size_t i = 0; 2 * i + 1 < raw.size(); ++i) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                                      (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
        // 8192 is a quarter of the 32768 full scale of a 16-bit sample.
        if (std::abs(sample) > 8192) {
            const double seconds = streamStartSeconds(audio) + static_cast<double>(i) / kRate;
            // lastLoud starts at minus infinity, so the first loud sample always counts. Because
            // it moves with every loud sample, the gap is measured from the end of the last loud
            // stretch. With quietSeconds 0.2 and loudness until 1.1 s, a loud sample at 1.25 s is
            // the same beep and one at 1.5 s is a new one.
            if (seconds - lastLoud > quietSeconds) {
                beeps.push_back(seconds);
            }
            lastLoud = seconds;
        }
    }
    return beeps;
}

double beepSeconds(const std::filesystem::path& file)
{
    const std::vector<double> beeps = beepTimes(file);
    return beeps.empty() ? -1.0 : beeps.front();
}

double peakLevel(const std::filesystem::path& file)
{
    // Without -ac every channel's samples come interleaved as floats, so the peak covers all
    // channels. No decoded audio gives 0.
    const std::string raw = commandOutput("ffmpeg -nostdin -v error -i " + quoted(file) + " -map 0:a:0 -f f32le -");
    double peak = 0.0;
    for (std::size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
        float sample = 0.0f;
        std::memcpy(&sample, raw.data() + i, sizeof sample);
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    return peak;
}

bool makeColumnRamp(const std::filesystem::path& file, int width, int height, double seconds)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // std::to_string prints six decimals, so 2 seconds is "2.000000".
    const std::string duration = std::to_string(seconds);
    // Lossless 4:4:4, so the red of a column survives the source's own encode.
    return ffmpeg("-f lavfi -i color=c=black:s=" + size + ":r=30:d=" + duration +
                  " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + duration +
                  " -vf \"geq=r='X*255/W':g=40:b=40\" -af volume=-25dB -c:v libx264 -preset ultrafast -qp 0"
                  " -pix_fmt yuv444p -c:a aac -b:a 128k -shortest " + quoted(file));
}

double rampColumnShown(const std::filesystem::path& file, double seconds, int rampWidth)
{
    const DecodedFrame frame(file, seconds);
    // The red value is mapped back to a column: red 128 on a ramp 1080 wide gives 128 * 1080 /
    // 255, about 542.1.
    return frame.valid() ? frame.at(frame.width() / 2, frame.height() / 2).red * rampWidth / 255.0 : -1.0;
}

int captionInkOverRamp(const std::filesystem::path& file, double seconds)
{
    const DecodedFrame frame(file, seconds);
    int inked = 0;
    // Every second row and column of the lower half is sampled, one pixel in four. The ramp's
    // green is 40, so only pixels over 150 are counted.
    for (int y = frame.height() / 2; y < frame.height(); y += 2) {
        for (int x = 0; x < frame.width(); x += 2) {
            inked += frame.at(x, y).green > 150 ? 1 : 0;
        }
    }
    return inked;
}

bool near(const Rgb& actual, const Rgb& expected, int tolerance)
{
    // Channels are compared separately: (100, 40, 40) against (130, 40, 40) is near with tolerance
    // 40.
    return std::abs(actual.red - expected.red) <= tolerance && std::abs(actual.green - expected.green) <= tolerance &&
           std::abs(actual.blue - expected.blue) <= tolerance;
}

std::string text(const Rgb& colour)
{
    // Formats a colour as "(255, 40, 40)".
    return "(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " + std::to_string(colour.blue) +
           ")";
}

} // namespace orvane::testmedia
