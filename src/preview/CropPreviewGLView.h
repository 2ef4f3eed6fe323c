#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>

#include <memory>

class QImage;
class QOpenGLShaderProgram;

namespace orvane {

class CropPreviewCoordinator;
struct CropUniforms;

// The GPU path of the live preview: the tessalyCrop shaders draw the coordinator's picture through
// the crop window, one spring step per drawn frame. When the shaders cannot be built, it draws
// nothing and reports pipelineFailed() so its owner can switch to the QPainter path.
//
// A drawing that reaches no screen fails silently in OpenGL, so the first video frames drawn are
// read back at a few points and compared with what the QPainter path draws; videoFrameShown()
// says the picture really arrived. Its owner falls back when that never comes.
class CropPreviewGLView final : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    explicit CropPreviewGLView(CropPreviewCoordinator& coordinator, QWidget* parent = nullptr);
    ~CropPreviewGLView() override;

    bool hasPipeline() const { return program_ != nullptr; }
    bool hasShownVideoFrame() const { return videoFrameShown_; }

signals:
    void pipelineFailed();
    void videoFrameShown();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    bool buildProgram();
    void uploadFrame(const QImage& frame);
    void releaseGL();
    bool drawnMatchesPainter(const QImage& frame, const CropUniforms& uniforms);

    CropPreviewCoordinator& coordinator_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    QOpenGLVertexArrayObject vertexArray_;
    GLuint texture_ = 0;
    qint64 uploadedFrameKey_ = 0;
    QSize textureSize_;
    int cropUniformsLocation_ = -1;
    int surfaceSizeLocation_ = -1;
    int frameSizeLocation_ = -1;
    int letterboxColorLocation_ = -1;
    int frameTextureLocation_ = -1;
    bool videoFrameShown_ = false;
    int framesUntilCheck_ = 0;
};

} // namespace orvane
