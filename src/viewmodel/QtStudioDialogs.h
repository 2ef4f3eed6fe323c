#pragma once

#include "StudioDialogs.h"

namespace orvane {

// Modal QFileDialogs, parented to the active window.
class QtStudioDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString& title) override;
    std::optional<std::filesystem::path> saveFile(const QString& suggestedName,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> chooseFolder(const QString& title) override;
    std::optional<std::filesystem::path> openProjectFile(const QString& title) override;
};

} // namespace orvane
