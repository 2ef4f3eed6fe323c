/*
 * Breaks text into at most maxLines lines of a given width with QTextLayout, eliding the last
 * allowed line when text is left over.
 */
#include "TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace orvane {

QStringList wrappedLines(const QString& text, const QFont& font, const QPaintDevice& device, double width,
                         int maxLines)
{
    QStringList lines;
    // Empty text or a maxLines of zero or less gives an empty list without laying anything out.
    if (text.isEmpty() || maxLines <= 0)
        return lines;
    // QTextLayout wants a mutable device only to read its metrics.
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(&device));
    QTextOption option;
    // Breaks inside a word only when that word alone is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // On the last allowed line, all the text from its start is taken, trimmed and elided to
        // width; with maxLines 2, line two carries the rest of the text, cut with an ellipsis if
        // it does not fit.
        if (lines.size() + 1 == maxLines) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font, &device).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimmed so the space at a break does not lead or trail a line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace orvane
