/*
 * Hosts one preview surface and switches it from the OpenGL view to the QPainter view; both draw
 * from the single coordinator that setInputs feeds. A precise timer, running only while the widget
 * is shown, repaints the surface about every 16 ms. On the OpenGL path it falls back to the
 * painter when a video frame has existed for a second without the view confirming it was shown. A
 * failed shader build also switches to the painter, and nothing here switches back.
 */
#include "CropPreviewWidget.h"

#include "CropPreviewGLView.h"
#include "CropPreviewPainterView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include <cstdio>

namespace orvane {
namespace {

// 16 ms is roughly 60 frames per second.
constexpr int kFrameIntervalMs = 16;
constexpr qint64 kVideoGraceMs = 1000;

} // namespace

CropPreviewWidget::CropPreviewWidget(QWidget* parent)
    : CropPreviewWidget(canMakeOpenGLContext() ? Backend::openGL : Backend::painter, parent)
{
}

CropPreviewWidget::CropPreviewWidget(Backend preferred, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (preferred == Backend::openGL)
        useOpenGL();
    else
        usePainter();

    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.setInterval(kFrameIntervalMs);
    connect(&frameTimer_, &QTimer::timeout, this, &CropPreviewWidget::drawNextFrame);
}

bool CropPreviewWidget::canMakeOpenGLContext()
{
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // A context that is created but cannot be made current on an offscreen surface counts as
    // unusable.
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

void CropPreviewWidget::setInputs(const CropPreviewInputs& inputs)
{
    coordinator_.update(inputs);
}

void CropPreviewWidget::useOpenGL()
{
    auto* view = new CropPreviewGLView(coordinator_, this);
    // Queued: the switch happens after the GL view's initialisation has returned.
    connect(view, &CropPreviewGLView::pipelineFailed, this, &CropPreviewWidget::usePainter,
            Qt::QueuedConnection);
    connect(view, &CropPreviewGLView::videoFrameShown, this, [this] { videoShownOnGL_ = true; });
    backend_ = Backend::openGL;
    setSurface(view);
}

void CropPreviewWidget::drawNextFrame()
{
    fallBackIfNoVideoShown();
    surface_->update();
}

void CropPreviewWidget::fallBackIfNoVideoShown()
{
    if (backend_ != Backend::openGL || videoShownOnGL_ || !coordinator_.hasVideoFrame())
        return;
    // The clock starts on the first tick that has a video frame and is not restarted afterwards.
    if (!waitingForVideo_.isValid()) {
        waitingForVideo_.start();
        return;
    }
    if (waitingForVideo_.elapsed() < kVideoGraceMs)
        return;
    std::fprintf(stderr, "orvane: the OpenGL preview showed no video frame within a second; "
                         "drawing the preview with QPainter instead\n");
    usePainter();
}

void CropPreviewWidget::usePainter()
{
    backend_ = Backend::painter;
    // Once backend_ is painter, fallBackIfNoVideoShown returns early, so this runs at most once
    // per fallback.
    setSurface(new CropPreviewPainterView(coordinator_, this));
}

void CropPreviewWidget::setSurface(QWidget* surface)
{
    if (surface_ != nullptr) {
        layout()->removeWidget(surface_);
        surface_->hide();
        // deleteLater defers the destruction to the event loop, so the old view is never destroyed
        // while one of its own calls is still running.
        surface_->deleteLater();
    }
    surface_ = surface;
    layout()->addWidget(surface_);
}

void CropPreviewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Frames are drawn only while the widget is visible.
    frameTimer_.start();
}

void CropPreviewWidget::hideEvent(QHideEvent* event)
{
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

} // namespace orvane
