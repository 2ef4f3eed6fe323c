#pragma once

#include "StudioFonts.h"
#include "StudioTheme.h"

#include <QFont>
#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QWidget;

namespace orvane {

// The frame both sheets share: a column padded 20 on every side, 440 wide, on the canvas colour.
inline constexpr int kSheetPadding = 20;
inline constexpr int kSheetContentWidth = 440;
inline constexpr int kSheetSpacing = 14;

// Gives the dialog the sheet's background and modality, and returns its column layout.
QBoxLayout* setUpSheet(QDialog& sheet, const QString& title);

// A label in the studio's system font and a palette colour.
QLabel* makeSheetLabel(const QString& text, double px, QFont::Weight weight, const StudioTheme::StudioColor& color,
                       QWidget* parent);

// The same, wrapped over the sheet's full content width.
QLabel* makeSheetParagraph(const QString& text, double px, const StudioTheme::StudioColor& color, QWidget* parent);

} // namespace orvane
