#pragma once

#include "AudioClipEncoder.h"
#include "CameraFileFrames.h"
#include "ExportReceipt.h"
#include "FrameComposer.h"
#include "HevcEncoder.h"
#include "MediaDecoder.h"
#include "Mp4Muxer.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One kept stretch of a tightened clip: output frames from `startSeconds` of the recording on.
struct ClipPiece {
    double startSeconds = 0.0;
    std::int64_t frameCount = 0;
};

// Everything one clip export needs once the files are open.
struct VerticalClipJob {
    double startSeconds = 0.0;
    int framesPerSecond = 30;
    // All output frames, over every piece.
    std::int64_t frameCount = 0;
    // A tightened clip's pieces, played one after the other; empty: one run of frameCount frames
    // from startSeconds.
    std::vector<ClipPiece> pieces;
    // How a decoded frame becomes the vertical picture; with camera files, compose.pictureOfFrame
    // names the file each frame shows.
    ComposePlan compose;
    int videoStream = 0;
    int audioStream = -1;
};

// Decoding, composing and encoding run on three threads joined by short queues, so the encoder,
// which costs the most, never waits for the other two. The sound is encoded beside them and written
// in step with the picture. Returns once the file is complete and closed, or at the first failure.
Status runVerticalClipPipeline(const VerticalClipJob& job, MediaDecoder& video, HevcEncoder& encoder,
                               std::optional<AudioClipEncoder>& audio, Mp4Muxer& muxer,
                               const ExportProgress& progress);

// The same for an episode recorded as several camera files: each output frame's picture is the frame
// its camera file (`cameraFiles`, in the order compose.pictureOfFrame counts them) shows at that
// moment of the episode, while the sound stays on the episode's clock.
Status runVerticalClipPipeline(const VerticalClipJob& job, std::vector<CameraFileFrames>& cameraFiles,
                               HevcEncoder& encoder, std::optional<AudioClipEncoder>& audio, Mp4Muxer& muxer,
                               const ExportProgress& progress);

} // namespace orvane
