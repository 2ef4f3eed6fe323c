#pragma once

#include "CommandLine.h"
#include "LaunchFile.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

class StudioViewModel;

// The application: owns the one view model of the interactive run (made on first use, kept for the
// life of the process) and decides at launch between a render run and the studio window.
class OrvaneApp {
public:
    OrvaneApp();
    ~OrvaneApp();

    StudioViewModel& viewModel();

    // Renders and returns when the command line asks for a render run; otherwise shows the studio
    // window until the user quits. A file named on the command line is opened in either (a project)
    // or imported (a recording). Returns the process's exit status.
    int run(const CommandLine& commandLine);

private:
    int runStudioWindow(const std::optional<Result<LaunchFile>>& launchFile);

    std::unique_ptr<StudioViewModel> viewModel_;
    std::optional<std::uint64_t> cacheLimit_;
};

// Called before the Qt application exists for runs that need no display (render, automation), so
// they work over ssh and in CI: the offscreen platform, unless the caller chose one.
void useOffscreenPlatformUnlessChosen();

} // namespace orvane
