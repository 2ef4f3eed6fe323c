#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The processor's marketing name from the text of /proc/cpuinfo ("model name", or "Hardware" /
// "Processor" on ARM boards), with runs of spaces folded; empty when the text names none.
std::string processorModelName(std::string_view cpuinfo);

// This machine's processor name, read once; the CPU architecture when the kernel does not say.
const std::string& thisMachineProcessorName();

} // namespace orvane
