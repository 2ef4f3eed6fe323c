#pragma once

#include "CameraSwitchSegment.h"
#include "CaptionLook.h"
#include "ClipCaptions.h"
#include "EpisodeSource.h"
#include "SpeakerFaces.h"
#include "TightenedCut.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

// What makes a vertical clip ready to post beyond its framing. Left empty, the export is the plain
// one: a fixed crop, no captions, the source's own loudness.
struct ClipFinishing {
    // Single 9:16 only: the cut follows the speaker of these segments (episode seconds) frame by
    // frame, and cuts to the wide layout during wide shots.
    std::optional<std::vector<CameraSwitchSegment>> followSegments;
    // The people in the picture: a followed cut aims at the speaker's face where it is known.
    SpeakerFaces faces;
    // A fixed single 9:16 cut aimed at a face instead of at the crop centre.
    std::optional<FaceAim> fixedAim;
    // Burned in, in clip seconds; no caption layer when empty.
    std::vector<CaptionPhraseTiming> captions;
    // How the captions look; the crop follows a face (the upper place then keeps above it).
    CaptionLook captionLook;
    bool captionsFaceFramed = false;
    // -14 LUFS integrated, true peak at most -1 dBTP; near-silence is left alone.
    bool normaliseLoudness = false;
    // A tightened clip: the stretches of the recording it keeps (episode seconds, in order). Each is
    // cut on the nearest frame and the sound blended across every cut; the follow plan and the
    // captions follow the cut. Empty keeps the whole range (as does a piece that is the whole range).
    std::vector<SourceRange> pieces;
    // The episode's files. When it was recorded as several camera files (camerasAreFiles), each
    // frame's picture is the frame of its camera's file at that file's own time; the sound stays the
    // episode's. A clip that does not follow the speaker shows `camera`'s file throughout.
    std::vector<EpisodeSource> sources;
    std::int64_t camera = 1;
};

} // namespace orvane
