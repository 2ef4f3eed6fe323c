#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QMenuBar;

namespace orvane {

class StudioViewModel;

// The workspace's own title bar: brand, episode title, the info and import buttons. The window has
// no system title bar, so this one also moves the window when dragged and maximises or restores it
// on a double click.
class TitleBarView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 46;

    explicit TitleBarView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // Places the window's menu bar right after the brand; the title bar takes ownership of it.
    void setMenuBar(QMenuBar* menuBar);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Target { none, info, import };

    void layoutParts();
    Target targetAt(QPointF point) const;
    void paintBrand(QPainter& painter);
    void paintTitle(QPainter& painter);
    void paintInfoButton(QPainter& painter);
    void paintImportButton(QPainter& painter);
    QPixmap appIconPixmap(double devicePixelRatio);
    void toggleMaximized();

    StudioViewModel& viewModel_;
    QPointer<QMenuBar> menuBar_;
    QRectF iconRect_;
    QRectF brandTextRect_;
    QRectF titleRect_;
    QRectF infoRect_;
    QRectF importRect_;
    Target pressed_ = Target::none;
    bool dragArmed_ = false;
    bool movingByHand_ = false;
    QPoint pressGlobal_;
    QPoint windowOriginAtPress_;
    QPixmap iconPixmap_;
};

} // namespace orvane
