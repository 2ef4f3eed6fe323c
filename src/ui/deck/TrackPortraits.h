#pragma once

#include "SpeakerFaces.h"
#include "TrackPortrait.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <map>

namespace orvane {

class StudioViewModel;

// The round pictures at the head of the timeline's tracks once a project names a recording: each
// track's speaker's own face (trackPortrait), or its camera's close shot where the analysis found
// no face, decoded with FFmpeg on a worker thread whenever the project changes. None for the
// sample, whose tracks keep its stills.
class TrackPortraits : public QObject {
    Q_OBJECT

public:
    // Enough for the tracks' avatars on a screen of four device pixels to a point.
    static constexpr int kSidePx = 128;

    explicit TrackPortraits(StudioViewModel& viewModel, QObject* parent = nullptr);
    ~TrackPortraits() override;

    // The portrait of the track of `camera`; null until decoded, for the sample, and for a camera
    // with no turn.
    QImage portrait(std::int64_t camera) const;

    // Blocks until every decode under way has been taken in; for tests and snapshots.
    void waitForPictures();

signals:
    void portraitsChanged();

private:
    struct Wanted {
        std::filesystem::path file;
        std::map<std::int64_t, TrackPortrait> portraits;
        std::map<std::int64_t, CameraAim> closeShots;

        bool operator==(const Wanted&) const = default;
    };
    using Decoded = std::map<std::int64_t, QImage>;

    Wanted wanted() const;
    void decode();
    void takeDecoded();

    StudioViewModel& viewModel_;
    QFutureWatcher<Decoded> watcher_;
    // What the pictures shown were made for, and what is being made now.
    Wanted shown_;
    Wanted decoding_;
    Decoded pictures_;
};

} // namespace orvane
