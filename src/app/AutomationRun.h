#pragma once

#include "CommandLine.h"

namespace orvane {

// Command-line automation, for processing a season of episodes and for tests:
//   orvane --import VIDEO [--angle VIDEO]... [--sound AUDIO]... [--hook RANK] [--mode single|split|wide]
//          [--export-vertical OUT.mp4] [--export-fcpxml OUT.fcpxml] [--export-xmeml OUT.xml]
//          [--punch-in] [--export-srt OUT.srt] [--export-vtt OUT.vtt] [--export-transcript OUT.txt]
//          [--removed-words mark|omit]
// Runs without a window through the same view-model operations a user triggers, the file dialogs
// answered with the given paths; without --import it works on the built-in sample episode.

// Performs the steps in order, printing every status message on its own line. Exit status 0 when
// every step succeeded, 1 when one failed (the run stops there), 2 for a bad command line. Needs a
// Q(Gui)Application; call it instead of showing the window.
int runAutomation(const CommandLine& commandLine);

} // namespace orvane
