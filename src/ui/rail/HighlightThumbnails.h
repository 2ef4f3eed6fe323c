#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace orvane {

class StudioViewModel;

// The highlight cards' thumbnails of an imported recording: its picture at each highlight's start,
// decoded with FFmpeg on a worker thread when a project names a recording, and kept for the run.
// A start whose picture cannot be decoded gets the studio backdrop, never the sample's people.
class HighlightThumbnails : public QObject {
    Q_OBJECT

public:
    static constexpr int kLongestSidePx = 320;

    explicit HighlightThumbnails(StudioViewModel& viewModel, QObject* parent = nullptr);
    ~HighlightThumbnails() override;

    // The recording's picture at that time; null for the sample and until decoded.
    QImage pictureAt(double seconds) const;

    // Blocks until every decode under way has been taken in; for tests and benchmarks.
    void waitForPictures();

signals:
    void picturesChanged();

private:
    using Key = std::pair<std::filesystem::path, double>;
    using Decoded = std::vector<std::pair<Key, QImage>>;

    void decodeMissing();
    void takeDecoded();

    StudioViewModel& viewModel_;
    QFutureWatcher<Decoded> watcher_;
    std::map<Key, QImage> pictures_;
};

} // namespace orvane
