#pragma once

#include "Analysis.h"
#include "Result.h"

#include <string>
#include <vector>

namespace orvane::tessaly {

struct CommandLine {
    enum class Action { analyze, help, version };
    Action action = Action::help;
    AnalysisOptions options;
    bool printJson = false;
};

// tessaly analyze VIDEO [--angle FILE]... [--sound FILE]... [--out DIR] [--top N] [--threads N] [--json] | --help | --version
// Without --out the results go to "<video name>-tessaly" in the current folder.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

} // namespace orvane::tessaly
