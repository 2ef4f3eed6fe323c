#pragma once

#include "SoundLevels.h"

#include <QObject>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace orvane {

class StudioViewModel;

// The measured sound of the open recording and of its cleaned voice track, for the timeline's
// waveforms and the VU meter. Each file is measured once, in the background, when a project names
// it, and kept for the rest of the run. Nothing is measured for the sample episode.
class RecordingSound : public QObject {
    Q_OBJECT

public:
    // How long the meter integrates, like the 300 ms of an analogue VU meter.
    static constexpr double kMeterWindowSeconds = 0.3;

    // The one attached to this view model (its child), made on first use.
    static RecordingSound& of(StudioViewModel& viewModel);

    // Levels of every sound track of the recording: one per microphone, or one mixed track.
    // Null until measured, and for the sample.
    const std::vector<SoundLevels>* recordingLevels() const;
    // RMS level of the sound being heard (the cleaned voice when it is routed, else the recording)
    // over the meter window ending at the playhead; absent until measured.
    std::optional<double> monitoredRms(double playheadSeconds) const;

    // Blocks until every measurement under way has finished; for tests and benchmarks.
    void waitForMeasurements();

signals:
    void levelsChanged();

private:
    explicit RecordingSound(StudioViewModel& viewModel);
    void measureProjectFiles();
    void measure(const std::filesystem::path& file);
    const std::vector<SoundLevels>* levelsOf(const std::optional<std::filesystem::path>& file) const;

    StudioViewModel& viewModel_;
    std::map<std::filesystem::path, std::vector<SoundLevels>> measured_;
    std::set<std::filesystem::path> underWay_;
};

} // namespace orvane
