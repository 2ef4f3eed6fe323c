#pragma once

#include "ExportLayerPlan.h"
#include "FfmpegPtr.h"
#include "FilterPipeline.h"
#include "FollowCropPlan.h"
#include "Result.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// How each decoded frame becomes a vertical picture.
struct ComposePlan {
    // The layout graph, [in] to [out]. While following the speaker it is the single 9:16 cut whose
    // crop, named kFollowCropName, moves frame by frame.
    std::string layoutDescription;
    // Per output frame while following the speaker; empty for one fixed layout.
    std::vector<FrameFraming> framing;
    // Per output frame while following: the crop's top-left corner in the stored picture.
    std::vector<PixelRect> followCrops;
    // The wide layout, for frames of a wide shot.
    std::string wideDescription;
    // Drawn over the composed picture (burned-in captions); empty for none.
    std::string overlayDescription;
};

inline constexpr const char* kFollowCropName = "follow";

// Runs the composing graphs of one export: the layout (or, frame by frame, the moving cut and the
// wide layout) and then the caption overlay. Frames keep their order and their output index as pts.
class FrameComposer {
public:
    FrameComposer(const ComposePlan& plan, int framesPerSecond) : plan_(plan), framesPerSecond_(framesPerSecond) {}

    // Composes one decoded frame shown as output frame `index`; the results wait in ready().
    Status push(AVFrame& frame, std::int64_t index);
    // Drains every graph at the end of the clip.
    Status finish();

    std::deque<FramePtr>& ready() { return ready_; }

private:
    Result<FilterPipeline*> layoutFor(const AVFrame& frame, bool wide);
    Status moveCrop(FilterPipeline& graph, std::int64_t index);
    Status collect(FilterPipeline& graph);
    Status overlay(FramePtr frame);
    Status drainOverlay();

    const ComposePlan& plan_;
    int framesPerSecond_ = 30;
    std::optional<FilterPipeline> layout_;
    std::optional<FilterPipeline> wide_;
    std::optional<FilterPipeline> overlay_;
    std::optional<PixelRect> cropShown_;
    std::deque<FramePtr> ready_;
};

} // namespace orvane
