#pragma once

namespace orvane {

class StudioViewModel;

// Lets queued work start, then runs the event loop until the view model is no longer busy. For runs
// without a window, which have no event loop of their own.
void waitUntilIdle(StudioViewModel& model);

} // namespace orvane
