// Painting the studio workspace at its default size of 1480 x 920. During playback the playhead
// moves 30 times a second and every view that reads it repaints, so one full paint has to stay well
// under the 33 ms between ticks; the goal is under 8 ms for the whole window, leaving the main
// thread mostly idle. Runs on the offscreen platform, where the live preview draws with QPainter.
#include "CameraMonitorFeed.h"
#include "CenterStageView.h"
#include "CropPreviewWidget.h"
#include "FakeMediaPlayerFactory.h"
#include "LiveCropPreview.h"
#include "LivePreviewBox.h"
#include "StudioInspectorView.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"
#include "TapeTimelineDeckView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using namespace orvane;

constexpr double kTickSeconds = 1.0 / 30.0;

// The window's workspace with the live preview installed, laid out and shown off screen.
struct Workspace {
    std::shared_ptr<FakeMediaPlayerFactory> players = std::make_shared<FakeMediaPlayerFactory>();
    StudioViewModel viewModel{StudioServices{{}, {}, {}, players}};
    StudioWorkspaceView view{viewModel};

    Workspace()
    {
        view.stage().previewBox().setLivePreviewWidget(createLiveCropPreview(viewModel));
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(StudioWorkspaceView::kDefaultWidth, StudioWorkspaceView::kDefaultHeight);
        view.show();
        QApplication::processEvents();
    }

    // One playback tick: the playhead moves on, as the sample clock moves it.
    void tick(double& playhead)
    {
        playhead += kTickSeconds;
        if (playhead > 33.0)
            playhead = 11.4;
        viewModel.setPlayheadSeconds(playhead);
    }
};

void paintRegion(benchmark::State& state, QWidget& (*region)(StudioWorkspaceView&))
{
    Workspace workspace;
    QWidget& widget = region(workspace.view);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    double playhead = 11.4;
    for (auto _ : state) {
        workspace.tick(playhead);
        widget.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintWorkspace(benchmark::State& state)
{
    paintRegion(state, [](StudioWorkspaceView& view) -> QWidget& { return view; });
}
BENCHMARK(BM_PaintWorkspace)->Unit(benchmark::kMillisecond);

void BM_PaintInspector(benchmark::State& state)
{
    paintRegion(state, [](StudioWorkspaceView& view) -> QWidget& { return view.inspector(); });
}
BENCHMARK(BM_PaintInspector)->Unit(benchmark::kMillisecond);

void BM_PaintTimelineDeck(benchmark::State& state)
{
    paintRegion(state, [](StudioWorkspaceView& view) -> QWidget& { return view.deck(); });
}
BENCHMARK(BM_PaintTimelineDeck)->Unit(benchmark::kMillisecond);

void BM_PaintCentreStage(benchmark::State& state)
{
    paintRegion(state, [](StudioWorkspaceView& view) -> QWidget& { return view.stage(); });
}
BENCHMARK(BM_PaintCentreStage)->Unit(benchmark::kMillisecond);

void BM_PaintLivePreview(benchmark::State& state)
{
    paintRegion(state, [](StudioWorkspaceView& view) -> QWidget& {
        return *view.stage().previewBox().findChild<CropPreviewWidget*>();
    });
}
BENCHMARK(BM_PaintLivePreview)->Unit(benchmark::kMillisecond);

// A 1920 x 1080 recording frame with something in every part, so no cut is a flat colour.
QImage recordingFrame(int serial)
{
    QImage frame(1920, 1080, QImage::Format_ARGB32);
    QPainter painter(&frame);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, QColor(30, 40, 60));
    gradient.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(frame.rect(), gradient);
    painter.fillRect(QRect(450 + serial % 30, 250, 400, 600), QColor(210, 60, 50));
    painter.fillRect(QRect(1070 - serial % 30, 250, 400, 600), QColor(50, 90, 210));
    return frame;
}

// The whole window while a recording plays: a new frame reaches the tap on every tick, the preview
// draws it and the four monitors show their cuts of it, made aside ten times a second.
void BM_PaintWorkspaceWithRecording(benchmark::State& state)
{
    Workspace workspace;
    workspace.viewModel.attachPlayer("recording.mp4", std::nullopt);
    FakeFrameTap& tap = *workspace.players->taps.back();
    std::array<QImage, 4> frames{recordingFrame(0), recordingFrame(8), recordingFrame(16), recordingFrame(24)};
    tap.pushFrame(frames[0]);
    QImage image(workspace.view.size(), QImage::Format_ARGB32_Premultiplied);
    // Wait until the monitors have their first cuts.
    CameraMonitorFeed& feed = workspace.view.stage().monitorFeed();
    QElapsedTimer waited;
    waited.start();
    bool cut = false;
    QObject::connect(&feed, &CameraMonitorFeed::shotsChanged, [&] { cut = true; });
    while (!cut && waited.elapsed() < 10000) {
        workspace.view.render(&image);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    double playhead = 11.4;
    std::size_t serial = 0;
    for (auto _ : state) {
        tap.pushFrame(frames[++serial % frames.size()]);
        workspace.tick(playhead);
        workspace.view.render(&image);
        QApplication::processEvents();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["monitorsShowRecording"] = cut ? 1 : 0;
}
BENCHMARK(BM_PaintWorkspaceWithRecording)->Unit(benchmark::kMillisecond);

} // namespace
