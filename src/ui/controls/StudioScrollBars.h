#pragma once

class QScrollArea;

namespace orvane {

// Lets the column's own background show through a scroll area and gives it a slim scroll bar in the
// palette's colours.
void makeScrollAreaClear(QScrollArea& scrollArea);

} // namespace orvane
