#pragma once

#include "StudioTheme.h"

#include <QColor>
#include <QString>

namespace orvane {

// A palette colour as Qt draws it, from its 8-bit components, at the given opacity.
QColor studioColor(const StudioTheme::StudioColor& color, double opacity = 1.0);

// White and black at an opacity: the only colours beside the palette (badges, chips, captions).
QColor whiteAt(double opacity = 1.0);
QColor blackAt(double opacity = 1.0);

// The colour as a style-sheet value, rgba(r, g, b, a), for the few stock widgets styled that way.
QString styleSheetColor(const QColor& color);

} // namespace orvane
