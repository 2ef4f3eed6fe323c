#include "CropGeometry.h"
#include "FollowCropPlan.h"
#include "MonitorFraming.h"
#include "SpeakerFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orvane {
namespace {

constexpr double kWideAspect = 16.0 / 9.0;
// The 9:16 window's width in a 16:9 picture at zoom 1.
const double kWindowAtOne = portraitWindowWidthShare(kWideAspect, 1.0);

CameraSwitchSegment turn(const char* speaker, std::int64_t camera, double start, double end)
{
    const std::string label = camera == 3 ? "CAM 3 \u00B7 Wide" : "CAM " + std::to_string(camera);
    return CameraSwitchSegment{speaker, camera, label, start, end, end - start, ""};
}

FaceTrack still(std::int64_t id, double x, double size, double y = 0.4)
{
    return {id, {{0.0, x, y, size}, {10.0, x, y, size}}};
}

FacePlan plan(std::vector<FaceTrack> tracks, std::vector<VoiceFace> voices)
{
    return FacePlan{3, std::move(tracks), std::move(voices), kWideAspect};
}

TEST(SpeakerFaces, AimsEachVoiceAtItsOwnFaceWhereverItSits)
{
    struct Case {
        const char* name;
        FacePlan faces;
        std::vector<CameraSwitchSegment> segments;
        // camera, time, expected kind and (for a face) centre and zoom
        std::int64_t camera;
        CameraAim::Kind kind;
        double centerX;
        double zoom;
    };
    const std::vector<CameraSwitchSegment> twoVoices{turn("SPEAKER_00", 1, 0, 5), turn("SPEAKER_01", 2, 5, 10),
                                                     turn("CROSSTALK", 3, 10, 11)};
    const Case cases[] = {
        // The first voice sits on the right: camera 1 aims there, not at the left seat.
        {"first voice on the right", plan({still(1, 0.80, 0.2), still(2, 0.20, 0.2)}, {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}}),
         twoVoices, 1, CameraAim::Kind::face, 0.80, 1.0},
        {"second voice on the left", plan({still(1, 0.80, 0.2), still(2, 0.20, 0.2)}, {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}}),
         twoVoices, 2, CameraAim::Kind::face, 0.20, 1.0},
        // A small face comes closer: a sixth of the frame's height, at most twice the full-height cut.
        {"small face comes closer", plan({still(1, 0.5, 0.125)}, {{"SPEAKER_00", 1}}), twoVoices, 1,
         CameraAim::Kind::face, 0.5, (1.0 / 6.0) / 0.125},
        {"tiny face at most twice", plan({still(1, 0.5, 0.02)}, {{"SPEAKER_00", 1}}), twoVoices, 1, CameraAim::Kind::face,
         0.5, 2.0},
        // Near the edge the window stops at the picture's edge.
        {"face at the edge", plan({still(1, 0.03, 0.3)}, {{"SPEAKER_00", 1}}), twoVoices, 1, CameraAim::Kind::face,
         kWindowAtOne / 2.0, 1.0},
        {"the wide camera stays whole", plan({still(1, 0.3, 0.2)}, {{"SPEAKER_00", 1}}), twoVoices, 3,
         CameraAim::Kind::whole, 0.0, 0.0},
        {"a voice with no face goes by seat", plan({still(1, 0.3, 0.2)}, {{"SPEAKER_00", 1}, {"SPEAKER_01", std::nullopt}}),
         twoVoices, 2, CameraAim::Kind::seat, 0.0, 0.0},
        // A face nobody speaks with changes nothing.
        {"a face that never speaks", plan({still(1, 0.3, 0.2), still(9, 0.7, 0.2)}, {{"SPEAKER_00", 1}}), twoVoices, 1,
         CameraAim::Kind::face, 0.3, 1.0},
        {"no faces found", plan({}, {{"SPEAKER_00", std::nullopt}}), twoVoices, 1, CameraAim::Kind::seat, 0.0, 0.0},
        {"a voice pointing at a missing track", plan({still(1, 0.3, 0.2)}, {{"SPEAKER_00", 4}}), twoVoices, 1,
         CameraAim::Kind::seat, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeakerFaces faces(c.faces, c.segments);
        const CameraAim aim = faces.aimForCamera(c.camera, 2.0);
        EXPECT_EQ(aim.kind, c.kind);
        if (c.kind == CameraAim::Kind::face) {
            EXPECT_NEAR(aim.face.centerX, c.centerX, 1e-9);
            EXPECT_NEAR(aim.face.zoom, c.zoom, 1e-9);
            // The face sits in the upper part of the window, and the window stays in the picture.
            const double window = 1.0 / aim.face.zoom;
            EXPECT_GE(aim.face.centerY - window / 2.0, -1e-12);
            EXPECT_LE(aim.face.centerY + window / 2.0, 1.0 + 1e-12);
        }
    }
    EXPECT_TRUE(SpeakerFaces(std::nullopt, twoVoices).empty()) << "a plan without faces frames by seat";
}

TEST(SpeakerFaces, SmallMovesStayInsideTheDeadZoneAndRealMovesAreFollowed)
{
    const double deadZone = kFaceDeadZoneShare * kWindowAtOne;
    FaceTrack moving{1, {}};
    // Half a second apart: jitter of a third of the dead zone, then a walk to 0.6 from t = 4.
    for (int i = 0; i <= 8; ++i) moving.positions.push_back({i * 0.5, 0.3 + (i % 2 ? deadZone / 3.0 : 0.0), 0.4, 0.2});
    for (int i = 0; i <= 8; ++i) moving.positions.push_back({4.5 + i * 0.5, 0.3 + 0.3 * (i + 1) / 9.0, 0.4, 0.2});
    const SpeakerFaces faces(plan({moving}, {{"SPEAKER_00", 1}}), {turn("SPEAKER_00", 1, 0, 10)});
    for (double t : {0.0, 0.5, 1.0, 3.5}) EXPECT_DOUBLE_EQ(faces.aimForSpeaker("SPEAKER_00", t)->centerX, 0.3) << t;
    EXPECT_NEAR(faces.aimForSpeaker("SPEAKER_00", 20.0)->centerX, 0.6, 1e-9) << "holds the last place after the track";
    EXPECT_NEAR(faces.aimForSpeaker("SPEAKER_00", -5.0)->centerX, 0.3, 1e-9) << "and the first before it";
    // While walking, the aim is where the face will be a spring's lag later (linear between sightings).
    const auto faceAt = [&](double t) {
        for (std::size_t i = 1; i < moving.positions.size(); ++i) {
            const FacePosition& a = moving.positions[i - 1];
            const FacePosition& b = moving.positions[i];
            if (t <= b.t) return a.x + (b.x - a.x) * std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0);
        }
        return moving.positions.back().x;
    };
    for (double t = 4.5; t <= 8.5; t += 0.25) {
        EXPECT_LE(std::abs(faces.aimForSpeaker("SPEAKER_00", t)->centerX - faceAt(t + kFaceLeadSeconds)), deadZone + 1e-9)
            << t;
    }
}

TEST(SpeakerFaces, ThePreviewWindowAndTheExportCutShowTheSamePart)
{
    const GeometrySize picture{1920.0, 1080.0};
    for (const FaceAim aim : {FaceAim{0.2, 0.45, 1.0}, FaceAim{0.8, 0.3, 1.6}, FaceAim{0.5, 0.5, 2.0},
                              FaceAim{0.05, 0.9, 1.3}}) {
        const CropWindow window = aimedCropWindow(1920, 1080, static_cast<float>(aim.centerX), aim);
        const auto layers = exportLayerGeometry(CropFramingMode::single916, picture, {}, aim.centerX, aim);
        ASSERT_EQ(layers.size(), 1u);
        // The export's frame corners, taken back to the picture, are the preview window's corners.
        const AffineTransform& t = layers.front().transform;
        const double left = -t.tx / t.a / picture.width;
        const double top = -t.ty / t.d / picture.height;
        const double width = verticalRenderSize.width / t.a / picture.width;
        const double height = verticalRenderSize.height / t.d / picture.height;
        EXPECT_NEAR(left, window.originX, 1e-5) << aim.centerX;
        EXPECT_NEAR(top, window.originY, 1e-5) << aim.centerY;
        EXPECT_NEAR(width, window.width, 1e-5);
        EXPECT_NEAR(height, window.height, 1e-5);
        EXPECT_LE(t.a, aim.zoom * verticalRenderSize.height / picture.height + 1e-9) << "never closer than asked";
    }
}

TEST(SpeakerFaces, TheFollowedCutGlidesFromFaceToFaceAndMonitorsAimAtThem)
{
    const std::vector<CameraSwitchSegment> segments{turn("SPEAKER_00", 1, 0, 3), turn("SPEAKER_01", 2, 3, 6)};
    // The first voice sits right of the second: seats would aim the other way round.
    const SpeakerFaces faces(plan({still(1, 0.75, 0.2), still(2, 0.45, 0.1)}, {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}}),
                             segments);
    const auto frames = planFollowFraming(segments, 0.0, 180, 30, faces);
    ASSERT_EQ(frames.size(), 180u);
    ASSERT_TRUE(frames[0].aim.has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(frames[0].centerX), 0.75f) << "opens settled on the first face";
    EXPECT_DOUBLE_EQ(frames[0].aim->zoom, 1.0);
    EXPECT_GT(frames[95].centerX, 0.46) << "a glide, not a jump";
    EXPECT_NEAR(frames[179].centerX, 0.45, 0.01) << "settled on the second face";
    EXPECT_NEAR(frames[179].aim->zoom, (1.0 / 6.0) / 0.1, 1e-9);
    // Without faces the same segments follow the seats exactly as before.
    const auto bySeat = planFollowFraming(segments, 0.0, 180, 30);
    EXPECT_FLOAT_EQ(static_cast<float>(bySeat[0].centerX), previewTargetCenterX(1));
    EXPECT_FALSE(bySeat[0].aim.has_value());

    // The monitors: a speaker's close shot is centred on that face, the wide camera shows everything.
    const GeometryRect close = monitorSourceRect(1920, 1080, 16.0 / 9.0, 1, faces.aimForCamera(1, 1.0));
    EXPECT_NEAR(close.x + close.width / 2.0, 0.75 * 1920, 1.0);
    const GeometryRect whole = monitorSourceRect(1920, 1080, 16.0 / 9.0, 3, faces.aimForCamera(3, 1.0));
    EXPECT_DOUBLE_EQ(whole.width, 1920.0);
    const GeometryRect seat = monitorSourceRect(1920, 1080, 1.5, 2);
    EXPECT_NEAR(seat.x + seat.width / 2.0, previewTargetCenterX(2) * 1920.0, 1e-3) << "seat by default";
}

} // namespace
} // namespace orvane
