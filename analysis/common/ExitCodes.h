#pragma once

namespace orvane::tessaly {

// Exit statuses of the tool; errors carry the status they end the process with as their code.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;    // bad command line
constexpr int kExitInput = 3;    // missing, unreadable or silent video
constexpr int kExitOutput = 4;   // output folder or files cannot be written
constexpr int kExitAnalysis = 5; // speech model missing or an analysis stage failed

constexpr const char* kErrorDomain = "tessaly";

} // namespace orvane::tessaly
