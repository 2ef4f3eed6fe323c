#pragma once

#include "CropPreviewCoordinator.h"
#include "CropPreviewInputs.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace orvane {

// The live 9:16 preview of the centre stage. It redraws about 60 times a second while visible,
// pulling the newest frame from the frame tap it was given (or showing the studio backdrop), and
// moves its crop towards the target camera with one spring step per drawn frame.
//
// It draws with OpenGL (the tessalyCropVertex / tessalyCropFragment shaders) when a context can be
// made and the shaders build, and with QPainter otherwise, so it never goes blank. When video
// frames have been arriving for a second and the OpenGL path has not shown one, it switches to
// QPainter for good and says so once on standard error. Hosting: make
// it once, then call setInputs() whenever the player, frame tap, active camera, framing mode,
// reticle switch or playhead changes.
class CropPreviewWidget final : public QWidget {
    Q_OBJECT
public:
    enum class Backend { openGL, painter };

    // OpenGL when a context can be made, else QPainter.
    explicit CropPreviewWidget(QWidget* parent = nullptr);
    CropPreviewWidget(Backend preferred, QWidget* parent = nullptr);

    void setInputs(const CropPreviewInputs& inputs);

    Backend backend() const { return backend_; }
    const CropPreviewCoordinator& coordinator() const { return coordinator_; }

    // Whether this process can make an OpenGL context at all.
    static bool canMakeOpenGLContext();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void useOpenGL();
    void usePainter();
    void setSurface(QWidget* surface);
    void drawNextFrame();
    void fallBackIfNoVideoShown();

    CropPreviewCoordinator coordinator_;
    Backend backend_ = Backend::painter;
    QWidget* surface_ = nullptr;
    QTimer frameTimer_;
    // Since when the OpenGL path has had video to show without showing it.
    QElapsedTimer waitingForVideo_;
    bool videoShownOnGL_ = false;
};

} // namespace orvane
