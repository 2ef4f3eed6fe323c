// Placeholders for operations whose real bodies arrive in their own sources; each is removed here
// when its source lands.
#include "StudioViewModel.h"

namespace orvane {

void StudioViewModel::openVideoPanel() {}

void StudioViewModel::importAndAnalyze(const std::filesystem::path&) {}

void StudioViewModel::copyCLICommand() {}

std::optional<std::filesystem::path> StudioViewModel::submitSupportNote(const QString&)
{
    return std::nullopt;
}

} // namespace orvane
