// Punch-in timelines: the numbers written for every camera, and what an editor that applies them
// as each format defines them would show, rendered on a picture with known marks.
#include "FcpxmlWriter.h"
#include "PunchInFraming.h"
#include "XmemlWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace orvane {
namespace {

struct Documents {
    std::string fcpxml;
    std::string xmeml;
};

// One cut on `camera` over a 10 s recording, punched in (by seat, or as `framing` says).
Documents punchedIn(std::int64_t camera, std::optional<CutFraming> framing = std::nullopt)
{
    const std::vector<CameraSwitchSegment> segments{{"SPEAKER_00", camera, "CAM", 0.0, 10.0, 10.0, ""}};
    TimelineOptions options;
    options.framings = {framing.value_or(punchInFraming(camera))};
    const auto fcpxml = buildFCPXML("Ep", "/media/ep.mp4", 10.0, 1920, 1080, 30, segments, {}, options);
    const auto xmeml = buildPremiereXMEML("Ep", "/media/ep.mp4", 10.0, 30, segments, {}, options);
    EXPECT_TRUE(fcpxml.ok() && xmeml.ok());
    return {fcpxml.ok() ? fcpxml.value() : "", xmeml.ok() ? xmeml.value() : ""};
}

std::optional<std::smatch> search(const std::string& text, const std::string& pattern)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return std::nullopt;
    return match;
}

// A move and zoom as a renderer applies it: the picture, scaled by `scale` about its centre, has
// its centre `dx`, `dy` pixels from the frame's centre (y down).
struct Placement {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// FCPXML: position in percent of the frame height, x right and y up; scale as a factor.
std::optional<Placement> fcpxmlPlacement(const std::string& document, double frameHeight)
{
    const auto m = search(document, R"re(<adjust-transform position="(\S+) (\S+)" scale="(\S+) (\S+)"/>)re");
    if (!m) return std::nullopt;
    return Placement{std::stod((*m)[3]), std::stod((*m)[1]) / 100.0 * frameHeight,
                     -std::stod((*m)[2]) / 100.0 * frameHeight};
}

// XMEML Basic Motion: Scale in percent; Center in fractions of the frame's width and height from
// its centre, x right and y down.
std::optional<Placement> xmemlPlacement(const std::string& document, double frameWidth, double frameHeight)
{
    const auto scale = search(document, R"re(<parameterid>scale</parameterid>[\s\S]*?<value>(\S+)</value>)re");
    const auto center = search(document, R"re(<horiz>(\S+)</horiz>\s*<vert>(\S+)</vert>)re");
    if (!scale || !center) return std::nullopt;
    return Placement{std::stod((*scale)[1]) / 100.0, std::stod((*center)[1]) * frameWidth,
                     std::stod((*center)[2]) * frameHeight};
}

// A tiny renderer: for a frame pixel, the picture pixel it shows (column, row), or none where the
// frame shows past the picture. Frame and picture are both width × height.
struct Shown {
    bool inside = false;
    double column = 0.0;
    double row = 0.0;
};

Shown render(const Placement& placement, double frameX, double frameY, double width, double height)
{
    const double pictureX = (frameX - width / 2.0 - placement.dx) / placement.scale + width / 2.0;
    const double pictureY = (frameY - height / 2.0 - placement.dy) / placement.scale + height / 2.0;
    return {pictureX >= 0.0 && pictureX <= width && pictureY >= 0.0 && pictureY <= height, pictureX, pictureY};
}

TEST(PunchIn, EveryCameraGetsItsNumbers)
{
    struct Case {
        std::int64_t camera;
        const char* fcpxmlTransform;  // nullptr: none written
        const char* xmemlScale;
        const char* xmemlHoriz;
    };
    const Case cases[] = {
        {1, R"(<adjust-transform position="56.8889 0" scale="2 2"/>)", "<value>200</value>", "<horiz>0.32</horiz>"},
        {2, R"(<adjust-transform position="-56.8889 0" scale="2 2"/>)", "<value>200</value>", "<horiz>-0.32</horiz>"},
        {3, nullptr, nullptr, nullptr},
        {4, nullptr, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr},
        {-1, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        const Documents documents = punchedIn(c.camera);
        if (!c.fcpxmlTransform) {
            EXPECT_EQ(documents.fcpxml.find("adjust-transform"), std::string::npos);
            EXPECT_EQ(documents.xmeml.find("Basic Motion"), std::string::npos);
            continue;
        }
        EXPECT_NE(documents.fcpxml.find(std::string("              ") + c.fcpxmlTransform + "\n"), std::string::npos)
            << documents.fcpxml;
        EXPECT_NE(documents.xmeml.find(c.xmemlScale), std::string::npos);
        EXPECT_NE(documents.xmeml.find(std::string(c.xmemlHoriz) + "\n                    <vert>0</vert>"),
                  std::string::npos)
            << documents.xmeml;
    }
}

// On a 1920 × 1080 picture whose speakers sit at 0.34 and 0.66 of its width, each speaker
// camera's cut shows its speaker at the centre of the frame and never shows past the picture;
// the wide camera shows the picture as it is.
TEST(PunchIn, RenderedCutsCentreTheSpeaker)
{
    constexpr double kWidth = 1920.0;
    constexpr double kHeight = 1080.0;
    const std::pair<std::int64_t, double> speakers[] = {{1, 0.34 * kWidth}, {2, 0.66 * kWidth}, {4, kWidth / 2.0}};
    for (const auto& [camera, speakerColumn] : speakers) {
        SCOPED_TRACE(camera);
        const Documents documents = punchedIn(camera);
        const Placement identity;
        const std::pair<const char*, std::optional<Placement>> placements[] = {
            {"FCPXML", camera == 4 ? identity : fcpxmlPlacement(documents.fcpxml, kHeight)},
            {"XMEML", camera == 4 ? identity : xmemlPlacement(documents.xmeml, kWidth, kHeight)},
        };
        for (const auto& [format, placement] : placements) {
            SCOPED_TRACE(format);
            ASSERT_TRUE(placement.has_value());
            const Shown centre = render(*placement, kWidth / 2.0, kHeight / 2.0, kWidth, kHeight);
            EXPECT_TRUE(centre.inside);
            EXPECT_NEAR(centre.column, speakerColumn, 0.5);
            EXPECT_NEAR(centre.row, kHeight / 2.0, 0.5);
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {kWidth, 0.0}, {0.0, kHeight}, {kWidth, kHeight}}) {
                EXPECT_TRUE(render(*placement, x, y, kWidth, kHeight).inside) << x << "," << y;
            }
            // The speaker's half fills the frame: the frame shows half the picture's width.
            const double shown = render(*placement, kWidth, 0.0, kWidth, kHeight).column -
                                 render(*placement, 0.0, 0.0, kWidth, kHeight).column;
            EXPECT_NEAR(shown, camera == 4 ? kWidth : kWidth / 2.0, 0.5);
        }
    }
}

// With the analysis' faces a speaker is punched in on the face wherever it sits, the middle
// included; the wide camera stays as it is whatever its number.
TEST(PunchIn, RenderedCutsCentreTheSpeakersFace)
{
    constexpr double kWidth = 1920.0;
    constexpr double kHeight = 1080.0;
    const FacePlan people{3,
                          {{1, {{0.0, 0.5, 0.45, 0.2}}}, {2, {{0.0, 0.7, 0.5, 0.2}}}},
                          {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}},
                          kWidth / kHeight};
    const std::vector<CameraSwitchSegment> turns{{"SPEAKER_00", 1, "CAM 1", 0.0, 5.0, 5.0, ""},
                                                 {"SPEAKER_01", 2, "CAM 2", 5.0, 10.0, 5.0, ""}};
    const SpeakerFaces faces(people, turns);
    EXPECT_TRUE(punchInFraming(3, faces.aimForCamera(3, 1.0)).isFullFrame());
    const std::pair<std::int64_t, double> speakers[] = {{1, 0.5 * kWidth}, {2, 0.7 * kWidth}};
    for (const auto& [camera, speakerColumn] : speakers) {
        SCOPED_TRACE(camera);
        const CutFraming framing = punchInFraming(camera, faces.aimForCamera(camera, 1.0));
        EXPECT_FALSE(framing.isFullFrame());
        const Documents documents = punchedIn(camera, framing);
        for (const auto& placement : {fcpxmlPlacement(documents.fcpxml, kHeight),
                                      xmemlPlacement(documents.xmeml, kWidth, kHeight)}) {
            ASSERT_TRUE(placement.has_value());
            const Shown centre = render(*placement, kWidth / 2.0, kHeight / 2.0, kWidth, kHeight);
            EXPECT_NEAR(centre.column, speakerColumn, 0.5);
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {kWidth, 0.0}, {0.0, kHeight}, {kWidth, kHeight}}) {
                EXPECT_TRUE(render(*placement, x, y, kWidth, kHeight).inside) << x << "," << y;
            }
        }
    }
}

// With camera files only camera 1, the file that shows several people, zooms onto its speaker's
// face; another camera's file is already that person's shot, and camera 1 without a face there
// stays whole rather than cut by the one-picture seats.
TEST(PunchIn, WithCameraFilesOnlyCameraOneZoomsOntoAFace)
{
    const FacePlan people{std::nullopt, {{1, {{0.0, 0.7, 0.5, 0.2}}}}, {{"SPEAKER_00", 1}}, 16.0 / 9.0};
    const std::vector<CameraSwitchSegment> turns{{"SPEAKER_00", 1, "CAM 1 \u00B7 Speaker A", 0.0, 5.0, 5.0, ""},
                                                 {"SPEAKER_00", 2, "CAM 2 \u00B7 Speaker A", 5.0, 10.0, 5.0, ""},
                                                 {"SPEAKER_01", 1, "CAM 1 \u00B7 Speaker B", 10.0, 15.0, 5.0, ""},
                                                 {"SILENCE", 1, "CAM 1 \u00B7 Wide", 15.0, 20.0, 5.0, ""}};
    const SpeakerFaces files(people, turns, true);
    EXPECT_NEAR(punchInFraming(turns[0], files).centerX, 0.7, 1e-9);
    EXPECT_EQ(punchInFraming(turns[0], files).scale, kPunchInScale);
    for (std::size_t i : {1u, 2u, 3u}) {
        SCOPED_TRACE(turns[i].cameraLabel);
        EXPECT_TRUE(punchInFraming(turns[i], files).isFullFrame());
    }
    // One picture: each camera by its seat, as before.
    EXPECT_EQ(punchInFraming(turns[2], SpeakerFaces{}), punchInFraming(1));
    EXPECT_EQ(punchInFraming(turns[1], SpeakerFaces{}), punchInFraming(2));
}

} // namespace
} // namespace orvane
