#pragma once

#include "StudioDialogs.h"

namespace orvane {

// The name filters of the file dialogs that choose an episode's movies and sound files.
QString movieFileFilter();
QString soundFileFilter();

// Modal QFileDialogs (and the episode files dialog), parented to the active window.
class QtStudioDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString& title) override;
    std::optional<std::filesystem::path> saveFile(const QString& suggestedName,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> chooseFolder(const QString& title) override;
    std::optional<std::filesystem::path> openProjectFile(const QString& title) override;
    std::optional<EpisodeFiles> chooseEpisodeFiles(const QString& title) override;
    std::optional<std::filesystem::path> openSourceFile(const QString& title, SourceKind kind) override;
};

} // namespace orvane
