#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace orvane {

// The text broken at word boundaries to fit width, at most maxLines lines; when text remains after
// the last line, that line is cut at its end with an ellipsis.
QStringList wrappedLines(const QString& text, const QFont& font, const QPaintDevice& device, double width,
                         int maxLines);

} // namespace orvane
