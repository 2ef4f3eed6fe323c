#pragma once

#include <QFont>
#include <QPointF>
#include <QSizeF>

class QColor;
class QPainter;

namespace orvane {

// The symbol glyphs of the workspace, drawn as vector paths so they stay crisp at any scale.
enum class StudioIcon { infoCircle, filmStack, playFill, pauseFill };

// The box a glyph fills at a symbol size in pixels (a symbol is about as tall as text of that size).
QSizeF studioIconSize(StudioIcon icon, double symbolSizePx);

// Paints the glyph centred on centre. Heavier weights draw thicker strokes.
void paintStudioIcon(QPainter& painter, StudioIcon icon, QPointF centre, double symbolSizePx,
                     QFont::Weight weight, const QColor& color);

} // namespace orvane
