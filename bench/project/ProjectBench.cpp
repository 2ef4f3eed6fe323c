// A two-hour episode's project: 20 000 words, 1 500 speaker segments, 50 highlights and a thousand
// edits (100 highlight edits, 900 corrected words). Opening it must reach the first painted frame
// of the workspace in under 150 ms, and saving it must take under 50 ms. Players are the fakes of
// the tests: the real player opens its file asynchronously, after the first frame.
#include "AtomicFile.h"
#include "FakeMediaPlayerFactory.h"
#include "ProjectFile.h"
#include "RecordingCheck.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace orvane;
namespace fs = std::filesystem;

// Words get 0.36 s slots, each spoken for 0.8 of the slot (0.288 s).
constexpr double kEpisodeSeconds = 7200.0;
constexpr int kWords = 20000;
constexpr int kSegments = 1500;
constexpr int kHighlights = 50;

// The returned result of stampRecording is dereferenced without a check, so the recording file has
// to exist first; Episode writes it before calling this.
ProjectDocument twoHourProject(const fs::path& recording)
{
    ProjectDocument document;
    document.recording = *stampRecording(recording);
    CLIAnalyzePlan& plan = document.plan;
    plan.media = {recording.string(), kEpisodeSeconds, 3840, 2160, 29.97};
    plan.timings = {180.0, 40.0, 40.0};
    plan.audioCleanup = {std::nullopt, 9.5, -62.0};
    // This project has three speakers: segments cycle cameras 1 to 3, unlike the four-camera
    // benchmarks.
    plan.diarization.speakerCount = 3;
    plan.diarization.cameraSwitches = kSegments - 1;
    const double segmentSeconds = kEpisodeSeconds / kSegments;
    for (int i = 0; i < kSegments; ++i)
        plan.diarization.segments.push_back({"SPEAKER_0" + std::to_string(i % 3), i % 3 + 1,
                                             "CAM " + std::to_string(i % 3 + 1), i * segmentSeconds,
                                             (i + 1) * segmentSeconds, segmentSeconds, "What was said in this span."});
    const double wordSeconds = kEpisodeSeconds / kWords;
    std::vector<TranscriptWord> words;
    for (int i = 0; i < kWords; ++i)
        words.push_back({"word" + std::to_string(i % 97), i * wordSeconds, i * wordSeconds + wordSeconds * 0.8});
    plan.transcript = CLIAnalyzePlan::Transcript{words};
    // Highlights start at 60 s and then every 140 s, each lasting 45 s, with scores 90 - i % 10
    // between 81 and 90.
    for (int i = 0; i < kHighlights; ++i) {
        const double start = 60.0 + i * 140.0;
        plan.clips.emplace_back(i + 1, "Highlight number " + std::to_string(i + 1), start, start + 45.0, 90 - i % 10,
                                "\u201COpening line\u2026\u201D", "Because it lands.", 3, std::vector<std::int64_t>{1, 2});
    }
    ProjectEdits& edits = document.edits;
    // The first 50 edits rename every original highlight by rank and move it to start 1 s later
    // and run 39 s. For example, rank 1 moves from 60–105 s to 61–100 s.
    for (int i = 0; i < kHighlights; ++i) {
        HighlightEdit renamed;
        renamed.rank = i + 1;
        renamed.title = "Renamed highlight " + std::to_string(i + 1);
        renamed.start = 61.0 + i * 140.0;
        renamed.end = 100.0 + i * 140.0;
        edits.highlights.push_back(renamed);
    }
    // Fifty added highlights take ranks 51 to 100, after the original ranks. Each spans 30 s
    // ending at 60 + 140i, exactly where original highlight i starts.
    for (int i = 0; i < 50; ++i) {
        HighlightEdit added;
        added.rank = kHighlights + 1 + i;
        added.added = true;
        added.title = "Added " + std::to_string(i);
        added.start = 30.0 + i * 140.0;
        added.end = 60.0 + i * 140.0;
        edits.highlights.push_back(added);
    }
    // Each correction reuses the timing of every 22nd word, from word 0 to word 19778, which stays
    // inside the 20 000 words, and replaces its text.
    for (int i = 0; i < 900; ++i) {
        const TranscriptWord& word = words[static_cast<std::size_t>(i) * 22];
        edits.captions.push_back({word.start, word.end, "Corrected" + std::to_string(i)});
    }
    return document;
}

// The folder is declared first, so its path exists when the recording and project paths are built
// from it. QTemporaryDir removes it when the Episode is destroyed.
struct Episode {
    QTemporaryDir folder;
    fs::path recording = fs::path(folder.path().toStdString()) / "two-hours.mov";
    fs::path project = fs::path(folder.path().toStdString()) / "two-hours.orvane";
    ProjectDocument document;

    Episode()
    {
        // A small file has to exist at the recording path before twoHourProject stamps it.
        std::ofstream(recording) << "stands for a two-hour recording";
        document = twoHourProject(recording);
        // The project is saved once here, so the open benchmarks have a real file on disk.
        writeFileAtomically(project, writeProjectDocument(document), projectSaveOptions());
    }
};

// The view is laid out and shown off screen before the loop, so each iteration times only opening
// the project and one render of the workspace.
void BM_OpenProjectToFirstPaint(benchmark::State& state)
{
    Episode episode;
    StudioViewModel viewModel(StudioServices{{}, {}, {}, std::make_shared<FakeMediaPlayerFactory>()});
    StudioWorkspaceView view(viewModel);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(StudioWorkspaceView::kDefaultWidth, StudioWorkspaceView::kDefaultHeight);
    view.show();
    QApplication::processEvents();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (!viewModel.openProject(episode.project)) state.SkipWithError("the project did not open");
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The counter reports the saved project's size on disk.
    state.counters["bytes"] = static_cast<double>(fs::file_size(episode.project));
}
BENCHMARK(BM_OpenProjectToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state)
{
    Episode episode;
    for (auto _ : state) {
        // Each iteration serialises the same document again and atomically replaces the existing
        // file, so both serialising and writing are timed.
        const Status saved = writeFileAtomically(episode.project, writeProjectDocument(episode.document), projectSaveOptions());
        if (!saved) state.SkipWithError(saved.error().message.c_str());
    }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// One rename through the view model: the edit, the episode rebuilt from the plan and its edits, and
// the save.
void BM_EditAndSave(benchmark::State& state)
{
    Episode episode;
    StudioViewModel viewModel(StudioServices{{}, {}, {}, std::make_shared<FakeMediaPlayerFactory>()});
    // The project is opened once before the loop, so iterations time only the rename and the work
    // it triggers.
    viewModel.openProject(episode.project);
    int n = 0;
    // The ++n counter gives every iteration a new title ("Title 1", "Title 2", …), so no rename
    // repeats the current title.
    for (auto _ : state) viewModel.renameHighlight(1, QStringLiteral("Title %1").arg(++n));
}
BENCHMARK(BM_EditAndSave)->Unit(benchmark::kMillisecond);

} // namespace
