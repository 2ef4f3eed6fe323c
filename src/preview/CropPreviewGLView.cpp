/*
 * Draws the live preview with OpenGL. initializeGL builds the shader program, vertex array and
 * texture. paintGL fetches the coordinator's picture, uploads it when it changed, advances the
 * spring, sets the uniforms and draws a four-vertex triangle strip without vertex attributes.
 * releaseGL frees the GPU objects both when the context is about to be destroyed and in the
 * destructor. For the first video frames, the drawn result is read back every few frames at five
 * points and compared with a QPainter rendering of the same frame; a majority match emits
 * videoFrameShown once.
 */
#include "CropPreviewGLView.h"

#include "CropGeometry.h"
#include "CropPreviewCoordinator.h"
#include "CropPreviewLayout.h"
#include "CropPreviewPainter.h"
#include "CropUniforms.h"

#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>

#ifndef GL_BGRA
// Some GL headers do not define this enum, and the desktop upload path needs it.
#define GL_BGRA 0x80E1
#endif

namespace orvane {
namespace {

// paintGL resets its countdown to this value after each readback. Counting the check itself,
// eligible frames are checked once in every seven: the first, the eighth, the fifteenth and so on.
constexpr int kFramesBetweenChecks = 6;
// Largest channel difference, out of 255, at which the drawn and painted spots still agree.
constexpr int kSpotTolerance = 40;

// A missing resource yields an empty array, which buildProgram treats as a failure.
QByteArray shaderSource(const QString& name, bool openGLES)
{
    QFile file(QStringLiteral(":/shaders/%1.glsl").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The sources need gl_VertexID and in/out variables: GLSL 1.30 or ES 3.00.
    const QByteArray header = openGLES
        ? QByteArrayLiteral("#version 300 es\nprecision highp float;\nprecision highp int;\n")
        : QByteArrayLiteral("#version 130\n");
    // The version line has to come first in GLSL, so the header is placed before the file's text.
    return header + file.readAll();
}

} // namespace

CropPreviewGLView::CropPreviewGLView(CropPreviewCoordinator& coordinator, QWidget* parent)
    : QOpenGLWidget(parent), coordinator_(coordinator)
{
}

CropPreviewGLView::~CropPreviewGLView()
{
    releaseGL();
}

void CropPreviewGLView::releaseGL()
{
    // Without a context nothing was ever created. The context is made current because the
    // destructor or aboutToBeDestroyed may run while another context is current.
    if (context() == nullptr)
        return;
    makeCurrent();
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    vertexArray_.destroy();
    program_.reset();
    doneCurrent();
}

void CropPreviewGLView::initializeGL()
{
    initializeOpenGLFunctions();
    // UniqueConnection keeps a repeated initializeGL from connecting the release twice.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CropPreviewGLView::releaseGL,
            Qt::UniqueConnection);
    // On failure program_ stays null, so paintGL only clears and hasPipeline() reports false.
    if (!buildProgram()) {
        program_.reset();
        emit pipelineFailed();
        return;
    }
    // Core profiles draw nothing without a bound vertex array, even with no attributes.
    vertexArray_.create();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // These are reset so the first paint in this context allocates the new texture with
    // glTexImage2D.
    uploadedFrameKey_ = 0;
    textureSize_ = {};
}

bool CropPreviewGLView::buildProgram()
{
    const bool openGLES = context()->isOpenGLES();
    const QByteArray vertex = shaderSource(QStringLiteral("tessalyCropVertex"), openGLES);
    const QByteArray fragment = shaderSource(QStringLiteral("tessalyCropFragment"), openGLES);
    if (vertex.isEmpty() || fragment.isEmpty())
        return false;
    program_ = std::make_unique<QOpenGLShaderProgram>();
    if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program_->link())
        return false;
    // A uniform the compiler dropped gets location -1, and GL silently ignores values set at -1.
    cropUniformsLocation_ = program_->uniformLocation("cropUniforms");
    surfaceSizeLocation_ = program_->uniformLocation("surfaceSize");
    frameSizeLocation_ = program_->uniformLocation("frameSize");
    letterboxColorLocation_ = program_->uniformLocation("letterboxColor");
    frameTextureLocation_ = program_->uniformLocation("frameTexture");
    return true;
}

void CropPreviewGLView::uploadFrame(const QImage& frame)
{
    // An unchanged cache key means the same image data, so a kept frame or the backdrop is
    // uploaded only once.
    if (frame.cacheKey() == uploadedFrameKey_)
        return;
    const bool openGLES = context()->isOpenGLES();
    // Desktop GL takes the BGRA bytes of an ARGB32 image as they are; ES wants RGBA.
    const QImage pixels = frame.convertToFormat(openGLES ? QImage::Format_RGBA8888
                                                         : QImage::Format_ARGB32);
    const GLenum format = openGLES ? GL_RGBA : GL_BGRA;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Each pixel is four bytes, so every row is 4-byte aligned and this alignment never needs
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A frame of the same size updates the existing storage; a new size reallocates it.
    if (pixels.size() == textureSize_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width(), pixels.height(), format,
                        GL_UNSIGNED_BYTE, pixels.constBits());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, format,
                     GL_UNSIGNED_BYTE, pixels.constBits());
        textureSize_ = pixels.size();
    }
    uploadedFrameKey_ = frame.cacheKey();
}

void CropPreviewGLView::paintGL()
{
    // Fetch first: whatever the frame source does, the drawing below must land in this view's
    // framebuffer, with its context current.
    const QImage& frame = coordinator_.currentFrame();
    if (QOpenGLContext::currentContext() != context())
        makeCurrent();

    const auto clear = kPreviewClearColor;
    glClearColor(static_cast<GLfloat>(clear.red), static_cast<GLfloat>(clear.green),
                 static_cast<GLfloat>(clear.blue), static_cast<GLfloat>(clear.alpha));
    glClear(GL_COLOR_BUFFER_BIT);
    // Without a program the view shows only the clear colour.
    if (!program_)
        return;

    uploadFrame(frame);
    const CropUniforms uniforms = coordinator_.advanceFrame(frame.width(), frame.height());
    const auto block = cropUniformFloats(uniforms);
    const qreal scale = devicePixelRatioF();
    const auto letterbox = exportBackgroundColor;

    program_->bind();
    // The block is two vec4 values, eight floats in all.
    program_->setUniformValueArray(cropUniformsLocation_, block.data(), 2, 4);
    // The framebuffer is in device pixels, so the logical size is scaled by the device pixel
    // ratio.
    program_->setUniformValue(surfaceSizeLocation_, static_cast<GLfloat>(width() * scale),
                              static_cast<GLfloat>(height() * scale));
    program_->setUniformValue(frameSizeLocation_, static_cast<GLfloat>(frame.width()),
                              static_cast<GLfloat>(frame.height()));
    program_->setUniformValue(letterboxColorLocation_, static_cast<GLfloat>(letterbox.red),
                              static_cast<GLfloat>(letterbox.green),
                              static_cast<GLfloat>(letterbox.blue),
                              static_cast<GLfloat>(letterbox.alpha));
    // The sampler reads texture unit 0, which is the unit bound just below.
    program_->setUniformValue(frameTextureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    {
        QOpenGLVertexArrayObject::Binder binder(&vertexArray_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    program_->release();

    // The countdown decrements only while a video frame exists and none has yet been confirmed,
    // because the conditions short-circuit.
    if (!videoFrameShown_ && coordinator_.hasVideoFrame() && framesUntilCheck_-- <= 0) {
        // A readback stalls the pipeline; a few tries spread over the first frames are enough.
        framesUntilCheck_ = kFramesBetweenChecks;
        if (drawnMatchesPainter(frame, uniforms)) {
            videoFrameShown_ = true;
            emit videoFrameShown();
        }
    }
}

bool CropPreviewGLView::drawnMatchesPainter(const QImage& frame, const CropUniforms& uniforms)
{
    const qreal scale = devicePixelRatioF();
    const QSize devicePx(qRound(width() * scale), qRound(height() * scale));
    // A widget of zero size cannot be checked; the check is simply tried again on a later frame.
    if (devicePx.isEmpty())
        return false;
    QImage expected(devicePx, QImage::Format_ARGB32);
    // With the ratio set, painting in logical coordinates over size() fills the device-pixel image
    // exactly as the framebuffer is laid out.
    expected.setDevicePixelRatio(scale);
    {
        QPainter painter(&expected);
        paintCropPreview(painter, QRectF(QPointF(0, 0), QSizeF(size())), frame, uniforms);
    }
    // Points inside the picture in every framing mode; both paths filter differently at edges,
    // so most, not all, must agree.
    constexpr double kSpots[][2] = {{0.5, 0.3}, {0.5, 0.5}, {0.5, 0.7}, {0.3, 0.4}, {0.7, 0.6}};
    int agreeing = 0;
    for (const auto& spot : kSpots) {
        // The clamp keeps a fraction that lands on the far edge inside the image.
        const int x = std::clamp(static_cast<int>(spot[0] * devicePx.width()), 0, devicePx.width() - 1);
        const int y = std::clamp(static_cast<int>(spot[1] * devicePx.height()), 0, devicePx.height() - 1);
        std::array<GLubyte, 4> drawn{};
        // Framebuffer rows count from the bottom.
        glReadPixels(x, devicePx.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        const QRgb want = expected.pixel(x, y);
        // Only the colour channels are compared; alpha is ignored.
        const int difference = std::max({std::abs(drawn[0] - qRed(want)), std::abs(drawn[1] - qGreen(want)),
                                         std::abs(drawn[2] - qBlue(want))});
        if (difference <= kSpotTolerance)
            ++agreeing;
    }
    // A strict majority is needed: at least 3 of the 5 spots.
    return agreeing * 2 > static_cast<int>(std::size(kSpots));
}

} // namespace orvane
