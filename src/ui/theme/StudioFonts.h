#pragma once

#include <QFont>

class QPaintDevice;

namespace orvane {

// The three faces of the workspace, looked up by family so a render looks the same on every machine.
enum class StudioFontFace { system, monospaced, serif };

inline constexpr const char* kSystemFontFamily = "Inter";
inline constexpr const char* kMonospacedFontFamily = "JetBrains Mono";
inline constexpr const char* kSerifFontFamily = "DejaVu Serif";

// A font whose em is sizePx device-independent pixels on a device of the given logical dpi. Qt's
// point sizes are 1/72 inch, so every size in pixels goes through here.
QFont studioFont(StudioFontFace face, double sizePx, QFont::Weight weight, double logicalDpiY);

// The same, for the device a widget or image paints on.
QFont studioFont(const QPaintDevice& device, StudioFontFace face, double sizePx,
                 QFont::Weight weight = QFont::Normal);

} // namespace orvane
