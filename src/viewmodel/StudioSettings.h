#pragma once

#include "AudioAuditMode.h"
#include "CaptionLook.h"
#include "CropFramingMode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class QSettings;

namespace orvane {

// The user's choices for one project, restored when it is opened again.
struct ProjectChoices {
    std::int64_t selectedHookRank = 1;
    CropFramingMode cropMode = CropFramingMode::single916;
    AudioAuditMode audioMode = AudioAuditMode::studioClean;
    bool enableDeepFilterNet = true;
    bool enableSortformer = true;
    bool enableBroadcastCaptions = true;

    bool operator==(const ProjectChoices&) const = default;
};

// What the studio remembers between runs, kept with QSettings in an INI file: by default
// Orvane/Orvane.ini in the XDG config folder. The recent projects (newest first, at most
// kMaxRecentProjects), the last open project, each project's choices (keyed by the project file's
// path) and the window geometry, which is shared by all projects.
class StudioSettings {
public:
    static constexpr int kMaxRecentProjects = 10;

    // The user's settings file in the XDG config folder.
    static std::shared_ptr<StudioSettings> forUser();
    // Settings kept in the given INI file (tests use a temporary one).
    static std::shared_ptr<StudioSettings> atFile(const QString& iniFile);

    explicit StudioSettings(std::unique_ptr<QSettings> settings);
    ~StudioSettings();

    QStringList recentProjects() const;
    // Moves `project` to the front of the recent list, dropping the oldest beyond the limit.
    void addRecentProject(const std::filesystem::path& project);
    void clearRecentProjects();

    std::optional<std::filesystem::path> lastProject() const;
    void setLastProject(const std::optional<std::filesystem::path>& project);

    std::optional<ProjectChoices> choices(const std::filesystem::path& project) const;
    void setChoices(const std::filesystem::path& project, const ProjectChoices& choices);

    // Whether timeline exports punch in on the speakers' cameras; shared by all projects.
    bool punchInCuts() const;
    void setPunchInCuts(bool punchIn);

    // Whether clips are tightened (long pauses shortened, filler words taken out); shared by all
    // projects, off until chosen.
    bool tightenCuts() const;
    void setTightenCuts(bool tighten);
    // Whether the episode's caption files and transcript mark the words cut from the highlights
    // ("[um]") rather than leave them out; shared by all projects, marking until chosen.
    bool markRemovedWords() const;
    void setMarkRemovedWords(bool mark);
    // The caption look new projects start with; the built-in one until the user makes another the default.
    CaptionLook defaultCaptionLook() const;
    void setDefaultCaptionLook(const CaptionLook& look);
    // The analysis cache's size limit, key "analysisCache/limit" (a size such as 500M or 4G);
    // absent when not set or not a size.
    std::optional<std::uint64_t> analysisCacheLimit() const;

    // Whether the analysis folders earlier studios left in the temporary folder were removed.
    bool earlierTemporaryFoldersRemoved() const;
    void setEarlierTemporaryFoldersRemoved();

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // Writes pending changes to disk.
    void sync();

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace orvane
