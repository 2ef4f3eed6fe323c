#pragma once

#include "ExportLayerPlan.h"
#include "FfmpegPtr.h"
#include "FilterPipeline.h"
#include "FollowCropPlan.h"
#include "Result.h"

#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace orvane {

// How each decoded frame becomes a vertical picture.
struct ComposePlan {
    // The layout graph, [in] to [out], for one fixed layout.
    std::string layoutDescription;
    // Per output frame while following the speaker; empty for one fixed layout.
    std::vector<FrameFraming> framing;
    // Per output frame while following: the single 9:16 cut. Frames whose cuts have one size share
    // one graph whose crop, named kFollowCropName, moves frame by frame.
    std::vector<LayerPlan> followLayers;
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
    // A graph of the moving cut and the crop it last showed.
    struct FollowGraph {
        FilterPipeline graph;
        std::optional<PixelRect> cropShown;
    };

    Result<FilterPipeline*> layoutFor(const AVFrame& frame, bool wide);
    Result<FilterPipeline*> followGraphFor(const AVFrame& frame, const LayerPlan& cut);
    Status collect(FilterPipeline& graph);
    Status overlay(FramePtr frame);
    Status drainOverlay();

    const ComposePlan& plan_;
    int framesPerSecond_ = 30;
    std::optional<FilterPipeline> layout_;
    std::optional<FilterPipeline> wide_;
    std::optional<FilterPipeline> overlay_;
    std::map<std::pair<int, int>, FollowGraph> followGraphs_;
    std::deque<FramePtr> ready_;
};

} // namespace orvane
