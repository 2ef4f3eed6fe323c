// Painting the studio workspace at its default size of 1480 x 920. During playback the playhead
// moves 30 times a second and every view that reads it repaints, so one full paint has to stay well
// under the 33 ms between ticks; the goal is under 8 ms for the whole window, leaving the main
// thread mostly idle. Runs on the offscreen platform, where the live preview draws with QPainter.
#include "CenterStageView.h"
#include "CropPreviewWidget.h"
#include "LiveCropPreview.h"
#include "LivePreviewBox.h"
#include "StudioInspectorView.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"
#include "TapeTimelineDeckView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace orvane;

constexpr double kTickSeconds = 1.0 / 30.0;

// The window's workspace with the live preview installed, laid out and shown off screen.
struct Workspace {
    StudioViewModel viewModel;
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

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
