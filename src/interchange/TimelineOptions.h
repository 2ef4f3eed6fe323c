#pragma once

#include "TightenedCut.h"
#include "TimelineFile.h"

#include <vector>

namespace orvane {

// How one cut shows the picture: scaled by `scale` about the frame's centre and moved so that
// the source point (centerX, centerY), in fractions of the picture's width and height from its
// top-left corner, sits at the centre of the frame. The defaults show the picture as it is.
struct CutFraming {
    double scale = 1.0;
    double centerX = 0.5;
    double centerY = 0.5;

    bool isFullFrame() const { return scale == 1.0 && centerX == 0.5 && centerY == 0.5; }
    bool operator==(const CutFraming&) const = default;
};

// What the timeline writers may add to their default documents; the defaults add nothing.
struct TimelineOptions {
    // False for a recording without pictures: the asset says it has no video, and XMEML puts
    // the file on the sound clips only.
    bool sourceHasVideo = true;
    // Punch-in timelines: one framing per segment, in segment order. Empty, or a full-frame
    // framing, leaves that cut untransformed.
    std::vector<CutFraming> framings;
    // A tightened timeline: only these stretches of the source (seconds, in order), played one
    // after the other; every segment becomes one clip per piece it crosses, and the markers move
    // with the cut. Empty: the source re-cut in place.
    std::vector<SourceRange> keptPieces;
    // An episode recorded as several files: with two or more camera files, camera k of the
    // segments is cameraFiles[k - 1], each cut taken from its file at the file's own time, and
    // every sound file runs under the cuts on its own. With fewer, the one source as before and
    // the sound files are left out.
    std::vector<TimelineFile> cameraFiles;
    std::vector<TimelineFile> soundFiles;
};

} // namespace orvane
