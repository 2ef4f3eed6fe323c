/*
 * Provides the frame and label helpers shared by the two sheets. setUpSheet styles the dialog and
 * returns the column that the other helpers' labels go into.
 */
#include "SheetParts.h"

#include "StudioColors.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QBoxLayout* setUpSheet(QDialog& sheet, const QString& title)
{
    sheet.setWindowTitle(title);
    // Window-modal blocks only the parent window, not the rest of the application.
    sheet.setWindowModality(Qt::WindowModal);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, studioColor(StudioTheme::canvas));
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);

    auto* column = new QVBoxLayout(&sheet);
    // Padding 20 on each side around a 440-wide content column makes the sheet 480 wide.
    column->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    column->setSpacing(kSheetSpacing);
    // The sheet takes the size its content asks for: 440 wide plus the padding.
    column->setSizeConstraint(QLayout::SetFixedSize);
    return column;
}

QLabel* makeSheetLabel(const QString& text, double px, QFont::Weight weight, const StudioTheme::StudioColor& color,
                       QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The font is taken from the parent, so parent must not be null.
    label->setFont(studioFont(*parent, StudioFontFace::system, px, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, studioColor(color));
    label->setPalette(palette);
    return label;
}

QLabel* makeSheetParagraph(const QString& text, double px, const StudioTheme::StudioColor& color, QWidget* parent)
{
    QLabel* label = makeSheetLabel(text, px, QFont::Normal, color, parent);
    label->setWordWrap(true);
    // A fixed width makes the wrapped height be worked out against the full 440 content width.
    label->setFixedWidth(kSheetContentWidth);
    return label;
}

} // namespace orvane
