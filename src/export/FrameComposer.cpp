/*
 * Composes each decoded frame into the vertical picture through FFmpeg filter graphs, built lazily
 * from the first frame that needs each one. push picks a graph per output index from the plan: a
 * follow graph keyed by picture and crop size whose crop is moved by commands, or else a fixed or
 * wide layout graph per picture. Everything composed passes through an optional captions graph
 * into ready_, and finish flushes every graph after the last frame is pushed.
 */
#include "FrameComposer.h"

#include "ExportError.h"

#include <algorithm>
#include <string>

namespace orvane {
namespace {

std::string bufferSourceArgs(const AVFrame& frame, int framesPerSecond)
{
    // An unknown (zero) sample aspect ratio is passed as square pixels.
    const AVRational aspect = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    return "video_size=" + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
           ":pix_fmt=" + std::to_string(frame.format) + ":time_base=1/" + std::to_string(framesPerSecond) +
           ":pixel_aspect=" + std::to_string(aspect.num) + "/" + std::to_string(aspect.den);
}

Result<FilterPipeline> makeGraph(const AVFrame& frame, int framesPerSecond, const std::string& description,
                                 const char* what)
{
    return FilterPipeline::create(AVMEDIA_TYPE_VIDEO, bufferSourceArgs(frame, framesPerSecond), description, what);
}

} // namespace

Result<FilterPipeline*> FrameComposer::layoutFor(const AVFrame& frame, std::size_t picture, bool wide)
{
    std::map<std::size_t, FilterPipeline>& graphs = wide ? wides_ : layouts_;
    auto found = graphs.find(picture);
    // The buffer source takes its size and format from the first frame of this picture, so later
    // frames of it must match.
    if (found == graphs.end()) {
        const std::vector<std::string>& descriptions = wide ? plan_.wideDescriptions : plan_.layoutDescriptions;
        if (picture >= descriptions.size()) {
            return exportError(2, "Cannot create video composition track");
        }
        auto made = makeGraph(frame, framesPerSecond_, descriptions[picture], "Composing the vertical picture");
        if (!made) {
            return exportError(2, "Cannot create video composition track");
        }
        found = graphs.emplace(picture, std::move(made.value())).first;
    }
    return &found->second;
}

Result<FilterPipeline*> FrameComposer::followGraphFor(const AVFrame& frame, std::size_t picture, const LayerPlan& cut)
{
    // The crop size is fixed inside a graph, so each picture and size needs its own; only the
    // corner can change by command.
    const std::tuple<std::size_t, int, int> size{picture, cut.sourceRect.width, cut.sourceRect.height};
    auto found = followGraphs_.find(size);
    if (found == followGraphs_.end()) {
        const std::string description =
            layerFilterDescription({cut}, frame.width, frame.height, kFollowCropName);
        auto made = makeGraph(frame, framesPerSecond_, description, "Composing the vertical picture");
        if (!made) {
            return exportError(2, "Cannot create video composition track");
        }
        found = followGraphs_.emplace(size, FollowGraph{std::move(made.value()), cut.sourceRect}).first;
    }
    FollowGraph& follow = found->second;
    const PixelRect& crop = cut.sourceRect;
    // Commands go out only when the corner differs from the last one shown, so a still crop costs
    // nothing per frame.
    if (!follow.cropShown || follow.cropShown->x != crop.x || follow.cropShown->y != crop.y) {
        const std::string target = std::string("crop@") + kFollowCropName;
        if (auto moved = follow.graph.sendCommand(target, "x", std::to_string(crop.x)); !moved) {
            return moved.error();
        }
        if (auto moved = follow.graph.sendCommand(target, "y", std::to_string(crop.y)); !moved) {
            return moved.error();
        }
        follow.cropShown = crop;
    }
    return &follow.graph;
}

Status FrameComposer::push(AVFrame& frame, std::int64_t index)
{
    const FrameFraming* framing = plannedFor(plan_.framing, index);
    // Wide frames use the wide layout; the others use the follow cut when one is planned, and the
    // fixed layout otherwise.
    const bool wide = framing != nullptr && framing->wide;
    const LayerPlan* cut = wide ? nullptr : plannedFor(plan_.followLayers, index);
    const std::size_t* shownPicture = plannedFor(plan_.pictureOfFrame, index);
    const std::size_t picture = shownPicture != nullptr ? *shownPicture : 0;
    auto graph = cut != nullptr ? followGraphFor(frame, picture, *cut) : layoutFor(frame, picture, wide);
    if (!graph) {
        return graph.error();
    }
    // pts is the output index, which is the frame's time in the 1/fps time base given to the
    // buffer source.
    frame.pts = index;
    if (auto pushed = (*graph)->push(&frame); !pushed) {
        return pushed;
    }
    return collect(**graph);
}

Status FrameComposer::collect(FilterPipeline& graph)
{
    // Pulls until the graph has nothing more for now; each composed frame goes on to the captions.
    while (true) {
        auto composed = graph.pull();
        if (!composed) {
            return composed.error();
        }
        if (!composed.value()) {
            return Done{};
        }
        if (auto drawn = overlay(std::move(composed.value())); !drawn) {
            return drawn;
        }
    }
}

Status FrameComposer::overlay(FramePtr frame)
{
    if (plan_.overlayDescription.empty()) {
        ready_.push_back(std::move(frame));
        return Done{};
    }
    // The captions graph is built from the first composed frame, so it takes the vertical size.
    if (!overlay_) {
        auto made = makeGraph(*frame, framesPerSecond_, plan_.overlayDescription, "Drawing the captions");
        if (!made) {
            return made.error();
        }
        overlay_.emplace(std::move(made.value()));
    }
    if (auto pushed = overlay_->push(frame.get()); !pushed) {
        return pushed;
    }
    return drainOverlay();
}

Status FrameComposer::drainOverlay()
{
    while (true) {
        auto drawn = overlay_->pull();
        if (!drawn) {
            return drawn.error();
        }
        if (!drawn.value()) {
            return Done{};
        }
        ready_.push_back(std::move(drawn.value()));
    }
}

Status FrameComposer::finish()
{
    std::vector<FilterPipeline*> graphs;
    for (std::map<std::size_t, FilterPipeline>* byPicture : {&layouts_, &wides_}) {
        for (auto& [picture, graph] : *byPicture) {
            graphs.push_back(&graph);
        }
    }
    for (auto& [size, follow] : followGraphs_) {
        graphs.push_back(&follow.graph);
    }
    // Pushing null flushes each composing graph in turn (layouts, then wides, then follow graphs),
    // and its last frames still pass through the captions.
    for (FilterPipeline* graph : graphs) {
        if (auto flushed = graph->push(nullptr); !flushed) {
            return flushed;
        }
        if (auto collected = collect(*graph); !collected) {
            return collected;
        }
    }
    // Flushed last, because the composing graphs above can still hand it frames.
    if (overlay_) {
        if (auto flushed = overlay_->push(nullptr); !flushed) {
            return flushed;
        }
        return drainOverlay();
    }
    return Done{};
}

} // namespace orvane
