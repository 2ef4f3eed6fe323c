#include "FollowCropPlan.h"

#include "CropGeometry.h"
#include "SegmentShownAt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace orvane {
namespace {

constexpr int kSpringStepsPerSecond = 60;

bool containsWordWide(std::string_view label)
{
    constexpr std::string_view kWide = "wide";
    for (std::size_t at = 0; at + kWide.size() <= label.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < kWide.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(label[at + k])) == kWide[k];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Where the spring heads for a segment at a time: the face of the camera's speaker where the
// analysis knows it (as the preview asks it), else the camera's seat.
struct SpringGoal {
    float target = 0.5f;
    std::optional<FaceAim> aim;
};

SpringGoal goalOf(const CameraSwitchSegment& segment, double seconds, const SpeakerFaces& faces)
{
    const CameraAim aim = faces.aimForSegment(segment, seconds);
    if (aim.kind != CameraAim::Kind::face) return {faces.seatCenterX(segment.camera), std::nullopt};
    return {static_cast<float>(aim.face.centerX), aim.face};
}

void advance(CropSpringState& spring, const SpringGoal& goal, const SpeakerFaces& faces)
{
    if (goal.aim) {
        advanceAimedCropSpring(spring, *goal.aim, faces.pictureAspect());
    } else {
        advanceCropSpring(spring, goal.target);
    }
}

FrameFraming framingOf(const CameraSwitchSegment& segment, float centerX, const SpringGoal& goal)
{
    return FrameFraming{isWideShot(segment), static_cast<double>(centerX), goal.aim};
}

} // namespace

bool isWideShot(const CameraSwitchSegment& segment) { return containsWordWide(segment.cameraLabel); }

std::vector<FrameFraming> planFollowFraming(const std::vector<CameraSwitchSegment>& segments,
                                            double clipStartSeconds, std::int64_t frameCount, int framesPerSecond,
                                            const SpeakerFaces& faces)
{
    const double start = std::isfinite(clipStartSeconds) ? clipStartSeconds : 0.0;
    // The preview's rule, so each frame shows the camera the user watched at its time; asked for
    // times that rise, three times a frame, so through the lookup made for that.
    SegmentShownAtLookup shownAt(segments);
    const auto shown = [&](double seconds) -> const CameraSwitchSegment& { return segments[*shownAt(seconds)]; };
    if (segments.empty() || frameCount <= 0 || framesPerSecond <= 0) {
        return {};
    }
    const CameraSwitchSegment& first = shown(start);
    // Settled on the first speaker, so the clip does not open with a glide.
    const SpringGoal firstGoal = goalOf(first, start, faces);
    CropSpringState spring{firstGoal.target, 0.0f};
    std::vector<FrameFraming> plan;
    plan.reserve(static_cast<std::size_t>(frameCount));
    plan.push_back(framingOf(first, spring.currentCenterX, firstGoal));

    std::int64_t stepsTaken = 0;
    std::int64_t cameraBefore = first.camera;
    for (std::int64_t frame = 1; frame < frameCount; ++frame) {
        // Steps whose time has come by this frame's time: two a frame at 30 fps.
        const std::int64_t stepsDue = frame * kSpringStepsPerSecond / framesPerSecond;
        for (; stepsTaken < stepsDue; ++stepsTaken) {
            const double stepSeconds = start + static_cast<double>(stepsTaken + 1) / kSpringStepsPerSecond;
            advance(spring, goalOf(shown(stepSeconds), stepSeconds, faces), faces);
        }
        const double frameSeconds = start + static_cast<double>(frame) / framesPerSecond;
        const CameraSwitchSegment& onScreen = shown(frameSeconds);
        const SpringGoal goal = goalOf(onScreen, frameSeconds, faces);
        // Back from the wide shot, or over to another camera file, with a cut: the new shot opens
        // on its speaker rather than gliding from where the other picture was.
        const bool otherFile = faces.camerasAreFiles() && onScreen.camera != cameraBefore;
        if ((plan.back().wide && !isWideShot(onScreen)) || otherFile) spring = CropSpringState{goal.target, 0.0f};
        cameraBefore = onScreen.camera;
        plan.push_back(framingOf(onScreen, spring.currentCenterX, goal));
    }
    return plan;
}

} // namespace orvane
