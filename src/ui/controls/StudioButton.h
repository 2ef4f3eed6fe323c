#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <optional>

namespace orvane {

// How a plain studio button is drawn: a filled rounded face with centred text and an optional
// one-point outline.
struct StudioButtonStyle {
    QColor fill;
    QColor text;
    std::optional<QColor> outline;
    double textPx = 13;
    QFont::Weight weight = QFont::Medium;
    double height = 28;
    double radius = 8;
    double paddingH = 12;
};

// The inspector's main export button: white semibold text on vermilion, 40 tall.
StudioButtonStyle primaryExportButtonStyle();
// The two timeline exports: text on the raised panel colour with a strong hairline, 38 tall.
StudioButtonStyle secondaryExportButtonStyle();
// A sheet's prominent button ("Done", "Send Note"): filled vermilion.
StudioButtonStyle prominentSheetButtonStyle();
// A sheet's ordinary button ("Close").
StudioButtonStyle defaultSheetButtonStyle();

// A button drawn entirely in the studio's palette; dimmed while pressed or disabled.
class StudioButton : public QAbstractButton {
    Q_OBJECT

public:
    StudioButton(const QString& text, StudioButtonStyle style, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    StudioButtonStyle style_;
};

} // namespace orvane
