#pragma once

#include "BgraScaler.h"
#include "FrameTap.h"

#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>
#include <set>

namespace orvane {

// Frame tap on a Qt Multimedia video sink. Frames are turned into pictures on a worker thread as
// they arrive, newest first (a frame that arrives while another is being converted replaces any
// still waiting), so neither the decoder nor the main thread waits on a conversion, and no
// conversion ever runs while a view has its OpenGL context current.
class QtFrameTap final : public QObject, public FrameTap {
    Q_OBJECT
public:
    explicit QtFrameTap(QObject* parent = nullptr);
    ~QtFrameTap() override;

    QVideoSink* sink() { return &sink_; }

    QImage latestFrame() const override;
    std::uint64_t frameSerial() const override;
    void setProblemListener(ProblemListener listener) override;

    // Reports trouble the player found (no picture in the file); once per distinct text.
    void reportProblem(const QString& problem);
    // Shows a picture decoded elsewhere (the still at a paused player's position) as the newest
    // frame; the sink's next frame replaces it.
    void showStill(const QImage& picture);

    // Waits until every frame received so far has been converted; for tests.
    void waitForConversions() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    QVideoSink sink_;
    ProblemListener listener_;
    std::set<QString> reported_;
};

// A decoded frame as an upright Format_ARGB32 picture, converted with `scaler`; null when its
// pixels cannot be converted.
QImage uprightImage(const QVideoFrame& frame, BgraScaler& scaler);

} // namespace orvane
