#pragma once

#include "CropGeometry.h"
#include "SpeakerFaces.h"

#include <cstdint>

namespace orvane {

// How much closer a speaker's camera sits than the wide shot: its monitor shows this fraction of
// the picture's width.
inline constexpr double kSpeakerShotWidthShare = 0.5;
// The camera whose monitor shows the whole room.
inline constexpr std::int64_t kWideCamera = 4;

// The part of a recording's picture (width by height pixels) a camera monitor of the given aspect
// ratio (width / height) shows: the wide camera the whole picture, cut only as far as the monitor's
// shape needs; every other camera a closer shot of its speaker, centred on the speaker position
// the vertical crop follows (previewTargetCenterX) and kept inside the picture. With an `aim` from
// the analysis' faces, the wide camera shows the whole picture and a speaker's camera the same
// closer shot centred on that speaker's face.
GeometryRect monitorSourceRect(int pictureWidth, int pictureHeight, double monitorAspect, std::int64_t camera,
                               const CameraAim& aim = {});

} // namespace orvane
