/*
 * Builds the workspace's fonts: each face maps to a fixed family plus a matching style hint, and a
 * size in pixels is turned into Qt's point size through the device's logical dpi.
 */
#include "StudioFonts.h"

#include <QPaintDevice>

namespace orvane {
namespace {

QString familyOf(StudioFontFace face)
{
    switch (face) {
    case StudioFontFace::monospaced:
        return QString::fromLatin1(kMonospacedFontFamily);
    case StudioFontFace::serif:
        return QString::fromLatin1(kSerifFontFamily);
    case StudioFontFace::system:
        break;
    }
    // Reached for the system face and for any value outside the enum, which both get the system
    // family.
    return QString::fromLatin1(kSystemFontFamily);
}

QFont::StyleHint styleHintOf(StudioFontFace face)
{
    switch (face) {
    case StudioFontFace::monospaced:
        return QFont::Monospace;
    case StudioFontFace::serif:
        return QFont::Serif;
    case StudioFontFace::system:
        break;
    }
    return QFont::SansSerif;
}

} // namespace

QFont studioFont(StudioFontFace face, double sizePx, QFont::Weight weight, double logicalDpiY)
{
    QFont font(familyOf(face));
    // The style hint lets Qt fall back to a similar kind of family when the named one is not
    // installed.
    font.setStyleHint(styleHintOf(face));
    // Points are 1/72 inch: 13 px at 96 dpi is 9.75 pt, at 144 dpi 6.5 pt. A dpi of zero or less
    // is taken as 96.
    font.setPointSizeF(sizePx * 72.0 / (logicalDpiY > 0.0 ? logicalDpiY : 96.0));
    font.setWeight(weight);
    return font;
}

QFont studioFont(const QPaintDevice& device, StudioFontFace face, double sizePx, QFont::Weight weight)
{
    return studioFont(face, sizePx, weight, device.logicalDpiY());
}

} // namespace orvane
