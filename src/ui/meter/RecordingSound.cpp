/*
 * Keeps one RecordingSound per view model, found by object name among the model's direct children
 * or else created as its child. Each projectChanged asks for the recording and clean-audio files
 * to be measured; measure runs readSoundLevels on the global thread pool, and a watcher stores the
 * result in measured_ and emits levelsChanged. underWay_ holds the files being measured, which
 * stops duplicate runs and tells waitForMeasurements when to stop.
 */
#include "RecordingSound.h"

#include "StudioViewModel.h"
#include "VuMeterMath.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <cstdio>

namespace orvane {
namespace {

constexpr const char* kObjectName = "orvaneRecordingSound";

} // namespace

RecordingSound& RecordingSound::of(StudioViewModel& viewModel)
{
    if (auto* found = viewModel.findChild<RecordingSound*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly))
        return *found;
    // Parented to the view model, which then owns it and deletes it.
    return *new RecordingSound(viewModel);
}

RecordingSound::RecordingSound(StudioViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel)
{
    setObjectName(QLatin1String(kObjectName));
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &RecordingSound::measureProjectFiles);
    measureProjectFiles();
}

void RecordingSound::measureProjectFiles()
{
    const StudioProject& project = viewModel_.project();
    if (project.sourceURL)
        measure(*project.sourceURL);
    if (project.cleanAudioURL)
        measure(*project.cleanAudioURL);
}

void RecordingSound::measure(const std::filesystem::path& file)
{
    // Empty paths, files already measured and files already being measured are skipped, so each
    // file is read only once.
    if (file.empty() || measured_.count(file) != 0 || underWay_.count(file) != 0)
        return;
    underWay_.insert(file);
    using Outcome = Result<std::vector<SoundLevels>>;
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, file] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        underWay_.erase(file);
        // A file without sound keeps an empty entry, so it is not measured again.
        measured_[file] = outcome ? outcome.value() : std::vector<SoundLevels>{};
        // A failure is printed to stderr and leaves an empty entry, which levelsOf treats as
        // unmeasured.
        if (!outcome)
            std::fprintf(stderr, "orvane: %s\n", outcome.error().message.c_str());
        emit levelsChanged();
    });
    watcher->setFuture(QtConcurrent::run([file] { return readSoundLevels(file); }));
}

const std::vector<SoundLevels>* RecordingSound::levelsOf(const std::optional<std::filesystem::path>& file) const
{
    if (!file)
        return nullptr;
    const auto found = measured_.find(*file);
    // An empty entry, left by a failure or by a file without sound, reads as absent.
    if (found == measured_.end() || found->second.empty())
        return nullptr;
    return &found->second;
}

const std::vector<SoundLevels>* RecordingSound::recordingLevels() const
{
    return levelsOf(viewModel_.project().sourceURL);
}

std::optional<double> RecordingSound::monitoredRms(double playheadSeconds) const
{
    // The clean file is used only when the cleaned voice is heard and a clean player exists.
    const bool hearsClean = vuIsCleanActive(viewModel_.enableDeepFilterNet(), viewModel_.audioMode()) &&
                            viewModel_.cleanAudioPlayer() != nullptr;
    const auto* levels = levelsOf(hearsClean ? viewModel_.project().cleanAudioURL : viewModel_.project().sourceURL);
    if (levels == nullptr)
        return std::nullopt;
    // The player plays the first sound track of the file.
    return levels->front().rmsBetween(playheadSeconds - kMeterWindowSeconds, playheadSeconds);
}

void RecordingSound::waitForMeasurements()
{
    while (!underWay_.empty()) {
        // Waiting up to 50 ms for pool work and then delivering posted events lets each watcher's
        // finished handler run and empty underWay_.
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace orvane
