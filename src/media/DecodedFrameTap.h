#pragma once

#include "FrameTap.h"

#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <filesystem>
#include <memory>
#include <optional>

namespace orvane {

// A frame tap whose pictures are decoded from a file at the times it is told to show, on a worker
// thread of its own: a camera file kept on the playhead beside the player that is the clock.
// A time asked for while another is being decoded replaces any still waiting, so a dragged
// playhead decodes only where it stops, and playing forward decodes on without seeking. Told that
// the file has no picture at the playhead, it hands out a null frame at once.
class DecodedFrameTap final : public QObject, public FrameTap {
    Q_OBJECT
public:
    // Pictures larger than this on either side are scaled down, keeping their proportions.
    static constexpr int kLongestSidePx = 1280;

    explicit DecodedFrameTap(std::filesystem::path file, QObject* parent = nullptr);
    ~DecodedFrameTap() override;

    // Shows the picture at `fileSeconds` of the file once decoded; nullopt shows none from now on.
    void show(std::optional<double> fileSeconds);

    QImage latestFrame() const override;
    std::uint64_t frameSerial() const override;
    void setProblemListener(ProblemListener listener) override;

    // Waits until the last time asked for has its picture (or its failure).
    void waitForPictures() const;

    const std::filesystem::path& file() const { return file_; }

    struct Shared;

private:
    void reportProblem(const QString& problem);

    std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;
    ProblemListener listener_;
    bool reported_ = false;
    // Last, so it waits for the running decode before anything it uses goes away.
    QThreadPool pool_;
};

} // namespace orvane
