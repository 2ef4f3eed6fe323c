#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class RecordingFrameReader;

// The picture of a recording at a time, decoded on a worker thread: what a paused player shows
// after a seek, which media players do not reliably hand to their video sink. Requests made
// while one is decoding replace each other, so dragging the playhead decodes only where it stops.
// Results and failures come back on the thread that made the source.
class RecordingStillSource : public QObject {
    Q_OBJECT
public:
    using PictureHandler = std::function<void(const QImage& picture, double seconds)>;
    using ProblemHandler = std::function<void(const QString& problem)>;

    // Pictures larger than this on either side are scaled down, keeping their proportions.
    static constexpr int kLongestSidePx = 1920;

    RecordingStillSource(std::filesystem::path file, PictureHandler onPicture, ProblemHandler onProblem,
                         QObject* parent = nullptr);
    ~RecordingStillSource() override;

    void request(double seconds);

private:
    struct Outcome {
        QImage picture;
        double seconds = 0.0;
        QString problem;
    };

    void start(double seconds);
    void finished();

    std::filesystem::path file_;
    PictureHandler onPicture_;
    ProblemHandler onProblem_;
    QThreadPool pool_;
    QFutureWatcher<Outcome> watcher_;
    // Opened on the worker at the first request and used only there, one request at a time.
    std::shared_ptr<std::optional<RecordingFrameReader>> reader_;
    std::optional<double> waiting_;
};

} // namespace orvane
