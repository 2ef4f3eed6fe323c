/*
 * Turns palette entries, plain white and plain black into QColors at a given opacity, and a QColor
 * into rgba text for style sheets.
 */
#include "StudioColors.h"

namespace orvane {

QColor studioColor(const StudioTheme::StudioColor& color, double opacity)
{
    QColor result(color.red8, color.green8, color.blue8);
    // The opacity becomes the alpha fraction, read by QColor as 0...1.
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QColor whiteAt(double opacity)
{
    QColor result(Qt::white);
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QColor blackAt(double opacity)
{
    QColor result(Qt::black);
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QString styleSheetColor(const QColor& color)
{
    // Alpha is written as a fraction with three decimals: white at opacity 0.5 gives "rgba(255,
    // 255, 255, 0.500)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

} // namespace orvane
