#pragma once

#include "CameraSwitchSegment.h"
#include "CropGeometry.h"
#include "FacePlan.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the crops aim when the analysis found the people: each speaker's own face as it moves,
// held still while it stays inside a small dead zone, and brought closer when it is small in the
// picture. One answer for the preview, the export, the monitors, the thumbnails and the timelines.
namespace orvane {

// The face should fill about this share of the 9:16 frame's height...
inline constexpr double kFaceShareOfFrameHeight = 1.0 / 6.0;
// ...without the source ever being enlarged more than this over the full-height cut.
inline constexpr double kMaxFaceZoom = 2.0;
// A face that moves less than this share of the frame's width does not move the crop.
inline constexpr double kFaceDeadZoneShare = 0.04;
// Where the face's centre sits in the window's height when the window is shorter than the picture.
inline constexpr double kFaceHeightInWindow = 0.4;
// The crop heads for where the face will be this much later: the spring trails a steadily moving
// target by damping / stiffness seconds, so a person who walks stays centred, not a step behind.
inline constexpr double kFaceLeadSeconds = static_cast<double>(kSpringDamping) / kSpringStiffness;

// How a camera's shot is framed: by the seat table as before, as the whole picture (the wide
// camera), or on a face.
struct CameraAim {
    enum class Kind { seat, whole, face };
    Kind kind = Kind::seat;
    FaceAim face;

    bool operator==(const CameraAim&) const = default;
};

class SpeakerFaces {
public:
    SpeakerFaces() = default;
    // With `camerasAreFiles` each camera is a file of its own: the faces were found in camera 1's
    // picture, every other camera's crop is taken from the middle of its own picture, and each
    // monitor shows its file's whole picture.
    SpeakerFaces(const std::optional<FacePlan>& plan, const std::vector<CameraSwitchSegment>& segments,
                 bool camerasAreFiles = false);

    // True when no speaker has a face: every crop aims by seat, as for plans without faces.
    bool empty() const { return bySpeaker_.empty(); }
    double pictureAspect() const { return aspect_; }

    // The aim on `speaker`'s face at `seconds`, or none when that voice has no face.
    std::optional<FaceAim> aimForSpeaker(std::string_view speaker, double seconds) const;
    // How `camera`'s shot is framed at `seconds`.
    CameraAim aimForCamera(std::int64_t camera, double seconds) const;
    // How the 9:16 cut of `segment` aims at `seconds`: by its camera for one picture, by its own
    // speaker's face on camera 1 when the cameras are files.
    CameraAim aimForSegment(const CameraSwitchSegment& segment, double seconds) const;
    // Where the cut of `camera` sits when it does not follow a face (a fraction of the width).
    float seatCenterX(std::int64_t camera) const;
    bool camerasAreFiles() const { return camerasAreFiles_; }

private:
    // A face's dead-zoned centre at each time it was seen, linear between.
    struct HeldPath {
        std::vector<double> times;
        std::vector<double> centers;
        double centerY = 0.5;
        double zoom = 1.0;
    };

    std::map<std::string, HeldPath, std::less<>> bySpeaker_;
    std::map<std::int64_t, std::string> speakerOfCamera_;
    std::optional<std::int64_t> wideCamera_;
    bool camerasAreFiles_ = false;
    double aspect_ = 16.0 / 9.0;
};

} // namespace orvane
