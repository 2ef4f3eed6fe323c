/*
 * Hosts a plain text editor inside a fixed-size frame that paints its own rounded panel and
 * outline. The editor's background is made transparent so that panel shows through behind the
 * text. The padding comes from the layout margins rather than from the editor.
 */
#include "NoteEditor.h"

#include "ShapePainting.h"
#include "SheetParts.h"
#include "StudioColors.h"
#include "StudioFonts.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvane {
namespace {

constexpr int kPadding = 8;
constexpr double kRadius = 8;
constexpr double kTextPx = 13;

} // namespace

NoteEditor::NoteEditor(QWidget* parent) : QWidget(parent), edit_(new QPlainTextEdit(this))
{
    // Fixed at 440 by 110, so the sheet's fixed-size layout always gives the note the same box.
    setFixedSize(kSheetContentWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(edit_);

    edit_->setFrameShape(QFrame::NoFrame);
    // Long lines wrap at the editor's width; only a long note scrolls, and only vertically.
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setFont(studioFont(*this, StudioFontFace::system, kTextPx));
    // With no document margin, kPadding is the only inset between outline and text.
    edit_->document()->setDocumentMargin(0);
    QPalette palette = edit_->palette();
    // A transparent base colour, together with the viewport not filling its background, lets the
    // panel painted in paintEvent show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, studioColor(StudioTheme::textPrimary));
    edit_->setPalette(palette);
    edit_->viewport()->setAutoFillBackground(false);
}

void NoteEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), kRadius, studioColor(StudioTheme::panel));
    // The outline is stroked inside the rectangle so its 1-pixel line is not cut off at the widget
    // edge.
    strokeRoundedRectInside(painter, rect(), kRadius, studioColor(StudioTheme::hairlineStrong), 1.0);
}

} // namespace orvane
