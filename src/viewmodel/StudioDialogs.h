#pragma once

#include "EpisodeFiles.h"
#include "EpisodeSource.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace orvane {

// The file dialogs of the studio. Tests and the command-line automation answer them with paths.
class StudioDialogs {
public:
    virtual ~StudioDialogs() = default;

    // Asks for one movie file; absent when the user cancels.
    virtual std::optional<std::filesystem::path> openVideo(const QString& title) = 0;
    // Asks where to save, starting from suggestedName; filter is a Qt name filter such as
    // "MPEG-4 Movie (*.mp4)". Absent when the user cancels.
    virtual std::optional<std::filesystem::path> saveFile(const QString& suggestedName,
                                                          const QString& filter) = 0;
    // Asks for a folder to write into; absent when the user cancels. Dialogs that were never asked
    // for one answer absent.
    virtual std::optional<std::filesystem::path> chooseFolder(const QString& title)
    {
        (void)title;
        return std::nullopt;
    }
    // Asks for one project file (*.orvane); absent when the user cancels. Answers nothing
    // unless overridden, so dialogs made for imports and exports only need not know about it.
    virtual std::optional<std::filesystem::path> openProjectFile(const QString& title)
    {
        (void)title;
        return std::nullopt;
    }
    // Asks for the files of an episode recorded as several (camera files and sound files);
    // absent when the user cancels. Answers nothing unless overridden.
    virtual std::optional<EpisodeFiles> chooseEpisodeFiles(const QString& title)
    {
        (void)title;
        return std::nullopt;
    }
    // Asks for one file of an episode, a movie or a sound file as `kind` says; a movie by default.
    virtual std::optional<std::filesystem::path> openSourceFile(const QString& title, SourceKind kind)
    {
        (void)kind;
        return openVideo(title);
    }
};

} // namespace orvane
