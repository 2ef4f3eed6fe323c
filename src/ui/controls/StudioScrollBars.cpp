#include "StudioScrollBars.h"

#include "StudioColors.h"

#include <QScrollArea>
#include <QScrollBar>

namespace orvane {
// Turns off background filling on the scroll area, its viewport and its current content widget. A
// content widget set later keeps its own fill. Only the vertical bar is restyled: a 7 px track
// with a rounded handle, no arrow buttons and no page shading.
void makeScrollAreaClear(QScrollArea& scrollArea)
{
    scrollArea.setAutoFillBackground(false);
    scrollArea.viewport()->setAutoFillBackground(false);
    if (QWidget* content = scrollArea.widget())
        content->setAutoFillBackground(false);
    scrollArea.setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scrollArea.verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 7px; margin: 2px 1px 2px 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(styleSheetColor(studioColor(StudioTheme::textTertiary, 0.55))));
}

} // namespace orvane
