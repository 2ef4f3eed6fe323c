#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

using nlohmann::json;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::string> frames; // rgb24, in the order asked
};

// Decodes the frames with the given numbers (ascending) of a video as rgb24.
Picture decodeFrames(const std::string& video, int width, int height, const std::vector<int>& numbers)
{
    std::string select;
    for (const int n : numbers) select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(n) + ")";
    const std::string bytes = testsupport::commandOutput("ffmpeg -hide_banner -loglevel error -i " + quoted(video) +
                                                         " -vf " + quoted("select=" + select) +
                                                         " -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
    Picture picture{width, height, {}};
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) picture.frames.push_back(bytes.substr(at, size));
    return picture;
}

// Mean brightness of the middle of a mouth box [centre x, centre y, width, height] (fractions of
// the picture): the part a drawn open mouth covers whatever the head's drift and the teeth.
double mouthBrightness(const Picture& picture, std::size_t frame, const json& mouth)
{
    const double cx = mouth[0].get<double>() * picture.width, cy = mouth[1].get<double>() * picture.height;
    const double half = mouth[2].get<double>() * picture.width * 0.2;
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(cy - half * 0.6); y <= static_cast<int>(cy + half * 0.6); ++y)
        for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(picture.frames[frame].data()) +
                            (static_cast<std::size_t>(y) * picture.width + x) * 3;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    return sum / count;
}

// A faces episode: its truth places each face and mouth, and a mouth is open and dark in the
// picture exactly while its own voice speaks, the other person's mouth staying as it was.
TEST(FaceEpisode, MouthsOpenDarkAtTheTruthsMouthBoxOnlyWhileTheirOwnVoiceSpeaks)
{
    const Episode episode = tuningEpisode("tune-faces-two");
    ORVANE_ASSERT_READY(episode.readiness);
    const json truth = json::parse(readFile(episode.truth()));
    ASSERT_EQ(truth.at("picture").at("kind"), "faces");
    const int width = truth["picture"]["width"], height = truth["picture"]["height"];
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    const json& faces = truth.at("faces");
    ASSERT_EQ(faces.size(), 2u);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faces[i].at("speaker"), static_cast<int>(i));
        const json& box = faces[i].at("keys").at(0).at("box");
        EXPECT_NEAR(box[0].get<double>(), i == 0 ? 0.3 : 0.7, 1e-6);
        EXPECT_GT(box[3].get<double>(), 0.2);
        EXPECT_LT(box[3].get<double>(), 0.3);
        const json& mouth = faces[i]["keys"][0].at("mouth");
        EXPECT_LT(std::abs(mouth[0].get<double>() - box[0].get<double>()), box[2].get<double>() / 2);
        EXPECT_GT(mouth[1].get<double>(), box[1].get<double>()); // below the face's middle
        EXPECT_LT(mouth[1].get<double>(), box[1].get<double>() + box[3].get<double>() / 2);
    }

    // Frames: the first voice at its loudest while the second is silent, and a frame where both are silent.
    const auto& open0 = faces[0].at("mouth_open");
    const auto& open1 = faces[1].at("mouth_open");
    int speaking = -1, silent = -1;
    for (int n = 0; n < static_cast<int>(open0.size()); ++n) {
        if (speaking < 0 && open0[n].get<double>() >= 0.9 && open1[n].get<double>() == 0.0) speaking = n;
        if (silent < 0 && n > 30 && open0[n].get<double>() == 0.0 && open1[n].get<double>() == 0.0) silent = n;
    }
    ASSERT_GE(speaking, 0);
    ASSERT_GE(silent, 0);
    const int first = std::min(speaking, silent), second = std::max(speaking, silent);
    const Picture picture = decodeFrames(episode.video("mixed"), width, height, {first, second});
    ASSERT_EQ(picture.frames.size(), 2u);
    const std::size_t atSpeaking = speaking == first ? 0 : 1, atSilent = 1 - atSpeaking;

    const json& mouth0 = faces[0]["keys"][0]["mouth"];
    const json& mouth1 = faces[1]["keys"][0]["mouth"];
    EXPECT_LT(mouthBrightness(picture, atSpeaking, mouth0), 70.0) << "an open mouth is dark";
    EXPECT_GT(mouthBrightness(picture, atSilent, mouth0) - mouthBrightness(picture, atSpeaking, mouth0), 40.0);
    EXPECT_NEAR(mouthBrightness(picture, atSpeaking, mouth1), mouthBrightness(picture, atSilent, mouth1), 12.0)
        << "the listener's mouth stays as the photo has it";
}

} // namespace
} // namespace orvane::tessaly::test
