/*
 * Paints the details figures as title and value rows on a rounded panel. The rows are built again
 * from the view model on every size hint and every paint, with nothing cached. A change to the
 * project or to the last export frame rate triggers a geometry update and a repaint, because
 * switching between the sample and a recording changes the number of rows.
 */
#include "DetailsFiguresBox.h"

#include "ProcessorName.h"
#include "ShapePainting.h"
#include "SheetParts.h"
#include "StudioColors.h"
#include "StudioViewModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvane {
namespace {

constexpr double kPadding = 12;
constexpr double kRowSpacing = 8;
constexpr double kRadius = 8;
constexpr double kTextPx = 12.5;

} // namespace

DetailsFiguresBox::DetailsFiguresBox(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    // updateGeometry is needed as well as update, because the sample has five rows and a recording
    // six, so the height hint changes.
    for (auto signal : {&StudioViewModel::projectChanged, &StudioViewModel::lastExportFpsChanged})
        connect(&viewModel_, signal, this, [this] {
            updateGeometry();
            update();
        });
}

std::vector<DetailRow> DetailsFiguresBox::rows() const
{
    const StudioProject& project = viewModel_.project();
    // A project with a source URL is an imported recording; one without it is the sample.
    if (project.sourceURL)
        return recordingDetailRows(project.metrics, viewModel_.lastExportFps(),
                                   QString::fromStdString(thisMachineProcessorName()));
    const auto sample = detailRows(project.metrics);
    return {sample.begin(), sample.end()};
}

double DetailsFiguresBox::rowHeight() const
{
    // Title and value use different faces and weights, so both are measured.
    const QFontMetricsF title(studioFont(*this, StudioFontFace::system, kTextPx, QFont::Normal), this);
    const QFontMetricsF value(studioFont(*this, StudioFontFace::monospaced, kTextPx, QFont::DemiBold), this);
    // The taller of the two fonts sets the row height, so neither text is clipped.
    return std::max(title.height(), value.height());
}

QSize DetailsFiguresBox::sizeHint() const
{
    const auto count = static_cast<double>(rows().size());
    // With five rows of height 15 this is 24 + 75 + 32 = 131 pixels; the spacing count is one less
    // than the row count.
    const double height = 2 * kPadding + count * rowHeight() + (count - 1) * kRowSpacing;
    return {kSheetContentWidth, static_cast<int>(std::ceil(height))};
}

void DetailsFiguresBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    fillRoundedRect(painter, box, kRadius, studioColor(StudioTheme::panel));
    strokeRoundedRectInside(painter, box, kRadius, studioColor(StudioTheme::hairline), 1.0);

    const QFont titleFont = studioFont(*this, StudioFontFace::system, kTextPx, QFont::Normal);
    const QFont valueFont = studioFont(*this, StudioFontFace::monospaced, kTextPx, QFont::DemiBold);
    const double row = rowHeight();
    double y = kPadding;
    for (const DetailRow& detail : rows()) {
        // Title and value share one line rectangle, left-aligned and right-aligned respectively.
        const QRectF line(kPadding, y, box.width() - 2 * kPadding, row);
        painter.setFont(titleFont);
        painter.setPen(studioColor(StudioTheme::textSecondary));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, detail.title);
        painter.setFont(valueFont);
        painter.setPen(studioColor(StudioTheme::textPrimary));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, detail.value);
        // Each row starts one row height plus the spacing below the previous one, matching the
        // height sizeHint reserved.
        y += row + kRowSpacing;
    }
}

} // namespace orvane
