#include "TrackPortrait.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

CameraSwitchSegment turn(const char* speaker, std::int64_t camera, double start, double end)
{
    return CameraSwitchSegment{speaker, camera, "CAM", start, end, end - start, ""};
}

// Camera 1's voice has a face seen while it speaks early on and once more while the other voice
// speaks, nearer its longest turn; camera 2's voice has no face; camera 3 has no turn.
TEST(TrackPortrait, TheVoicesFaceWhileItSpeaksElseTheCamerasShotAtItsLongestTurn)
{
    const std::vector<CameraSwitchSegment> turns{turn("SPEAKER_00", 1, 0.0, 3.0), turn("SPEAKER_01", 2, 3.0, 10.0),
                                                 turn("SPEAKER_00", 1, 10.0, 16.0), turn("SPEAKER_01", 2, 16.0, 20.0)};
    const FacePosition early{1.0, 0.3, 0.4, 0.2};
    const FacePosition listening{17.0, 0.32, 0.4, 0.2};
    const FacePlan plan{4,
                        {{7, {listening, early, {18.0, 0.3, 0.4, std::nan("")}}}},
                        {{"SPEAKER_00", 7, 0.9}, {"SPEAKER_01", std::nullopt, 0.0}},
                        16.0 / 9.0};
    struct Case {
        const char* name;
        std::optional<FacePlan> faces;
        std::int64_t camera;
        std::optional<TrackPortrait> portrait;
    };
    const Case cases[] = {
        {"a face seen while speaking beats a nearer one listening", plan, 1, TrackPortrait{1.0, early}},
        {"a voice without a face: the middle of its longest turn", plan, 2, TrackPortrait{6.5, std::nullopt}},
        {"a camera without a turn", plan, 3, std::nullopt},
        {"a plan without faces", std::nullopt, 1, TrackPortrait{13.0, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trackPortrait(c.faces, turns, c.camera), c.portrait);
    }
    // Seen only while listening, the face is still the best picture there is.
    FacePlan listeningOnly = plan;
    listeningOnly.tracks[0].positions = {listening};
    EXPECT_EQ(trackPortrait(listeningOnly, turns, 1), (TrackPortrait{17.0, listening}));
}

TEST(TrackPortrait, TheSquareHoldsTheFaceAndStaysInThePicture)
{
    struct Case {
        FacePosition face;
        double x, y, side;
    };
    const Case cases[] = {
        {{0.0, 0.5, 0.5, 0.2}, 960.0 - 194.4, 540.0 - 194.4, 388.8},
        {{0.0, 0.02, 0.1, 0.2}, 0.0, 0.0, 388.8},          // at the top left corner
        {{0.0, 0.99, 0.95, 0.2}, 1920.0 - 388.8, 1080.0 - 388.8, 388.8},
        {{0.0, 0.5, 0.5, 0.9}, 420.0, 0.0, 1080.0},        // larger than the picture is tall
    };
    for (const Case& c : cases) {
        const GeometryRect square = portraitSquare(1920, 1080, c.face);
        EXPECT_NEAR(square.x, c.x, 1e-9);
        EXPECT_NEAR(square.y, c.y, 1e-9);
        EXPECT_NEAR(square.width, c.side, 1e-9);
        EXPECT_NEAR(square.height, c.side, 1e-9);
    }
}

} // namespace
} // namespace orvane
