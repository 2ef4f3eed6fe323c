#pragma once

#include "ExportLayerPlan.h"
#include "FfmpegPtr.h"
#include "FilterPipeline.h"
#include "FollowCropPlan.h"
#include "Result.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace orvane {

// How each decoded frame becomes a vertical picture. An episode recorded as several camera files has
// one picture per file it shows; the layouts are then one per picture, in the pictures' order.
struct ComposePlan {
    // The layout graph, [in] to [out], for one fixed layout.
    std::vector<std::string> layoutDescriptions;
    // Per output frame while following the speaker; empty for one fixed layout.
    std::vector<FrameFraming> framing;
    // Per output frame while following: the single 9:16 cut. Frames whose cuts have one size share
    // one graph whose crop, named kFollowCropName, moves frame by frame.
    std::vector<LayerPlan> followLayers;
    // The wide layout, for frames of a wide shot.
    std::vector<std::string> wideDescriptions;
    // Per output frame: the picture it shows. Empty: the one recording, picture 0, throughout.
    std::vector<std::size_t> pictureOfFrame;
    // Drawn over the composed picture (burned-in captions); empty for none.
    std::string overlayDescription;
};

inline constexpr const char* kFollowCropName = "follow";

// The plan's entry for output frame `index`; the last one holds for frames past the plan. Null for
// an empty plan.
template <typename T>
const T* plannedFor(const std::vector<T>& plan, std::int64_t index)
{
    if (plan.empty()) {
        return nullptr;
    }
    return &plan[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(plan.size()) - 1))];
}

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

    Result<FilterPipeline*> layoutFor(const AVFrame& frame, std::size_t picture, bool wide);
    Result<FilterPipeline*> followGraphFor(const AVFrame& frame, std::size_t picture, const LayerPlan& cut);
    Status collect(FilterPipeline& graph);
    Status overlay(FramePtr frame);
    Status drainOverlay();

    const ComposePlan& plan_;
    int framesPerSecond_ = 30;
    std::map<std::size_t, FilterPipeline> layouts_;
    std::map<std::size_t, FilterPipeline> wides_;
    std::optional<FilterPipeline> overlay_;
    // By picture and crop size.
    std::map<std::tuple<std::size_t, int, int>, FollowGraph> followGraphs_;
    std::deque<FramePtr> ready_;
};

} // namespace orvane
