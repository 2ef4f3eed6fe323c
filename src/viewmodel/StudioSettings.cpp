/*
 * Reads and writes the studio's remembered state through one owned QSettings object, whose INI
 * file is either the user's or a given one. Global values sit under fixed keys. Each project's
 * choices and the default caption look sit in their own groups, entered with beginGroup and left
 * with endGroup before the method returns. The group prefix stays on the shared QSettings object,
 * so a group left open would shift every later key. Paths are stored as text through QFile's file
 * name encoding and turned back the same way.
 */
#include "StudioSettings.h"

#include "ByteSize.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

namespace orvane {
namespace {

constexpr const char* kRecentKey = "recentProjects";
constexpr const char* kLastProjectKey = "lastProject";
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kPunchInKey = "timelines/punchInCameraCuts";
constexpr const char* kTightenKey = "Tighten cuts";
constexpr const char* kMarkRemovedWordsKey = "exports/markRemovedWords";
constexpr const char* kCacheLimitKey = "analysisCache/limit";
constexpr const char* kEarlierFoldersKey = "analysisCache/earlierTemporaryFoldersRemoved";

// decodeName reads the path's native bytes in the local file name encoding; lastProject reverses
// this with encodeName.
QString pathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// One group per project; the path's hash keeps slashes and odd characters out of the key.
QString projectGroup(const std::filesystem::path& project)
{
    // The hash covers the path's bytes exactly as given, so a relative and an absolute spelling of
    // the same file land in different groups. Only the first 16 hex digits are kept.
    const QByteArray hash = QCryptographicHash::hash(QByteArray(project.c_str()), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("projects/") + QString::fromLatin1(hash.left(16));
}

// Built from the view's size, so the text need not end in a null character.
QString labelText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// UserScope with organisation and application both "Orvane" gives the file Orvane/Orvane.ini.
std::shared_ptr<StudioSettings> StudioSettings::forUser()
{
    // On Linux QSettings keeps user settings under $XDG_CONFIG_HOME (~/.config by default).
    return std::make_shared<StudioSettings>(
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Orvane", "Orvane"));
}

std::shared_ptr<StudioSettings> StudioSettings::atFile(const QString& iniFile)
{
    return std::make_shared<StudioSettings>(std::make_unique<QSettings>(iniFile, QSettings::IniFormat));
}

StudioSettings::StudioSettings(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}
StudioSettings::~StudioSettings() = default;

QStringList StudioSettings::recentProjects() const
{
    return settings_->value(kRecentKey).toStringList();
}

void StudioSettings::addRecentProject(const std::filesystem::path& project)
{
    // Example: the list [A, B, C] with B added becomes [A, C] after removeAll, then [B, A, C]. A
    // new entry on a full list of 10 makes 11, and the oldest is dropped.
    QStringList recent = recentProjects();
    const QString entry = pathText(project);
    recent.removeAll(entry);
    recent.prepend(entry);
    while (recent.size() > kMaxRecentProjects) recent.removeLast();
    settings_->setValue(kRecentKey, recent);
}

void StudioSettings::clearRecentProjects()
{
    settings_->remove(kRecentKey);
}

std::optional<std::filesystem::path> StudioSettings::lastProject() const
{
    const QString last = settings_->value(kLastProjectKey).toString();
    // An absent key and an empty stored string both read as no last project.
    if (last.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(last).toStdString());
}

void StudioSettings::setLastProject(const std::optional<std::filesystem::path>& project)
{
    if (project)
        settings_->setValue(kLastProjectKey, pathText(*project));
    else
        settings_->remove(kLastProjectKey);
}

std::optional<ProjectChoices> StudioSettings::choices(const std::filesystem::path& project) const
{
    settings_->beginGroup(projectGroup(project));
    std::optional<ProjectChoices> out;
    // selectedHookRank marks that choices were saved for this project. The other keys fall back to
    // single916, studioClean and true, the same values ProjectChoices starts with, when missing or
    // when a label no longer parses.
    if (settings_->contains("selectedHookRank")) {
        ProjectChoices choices;
        choices.selectedHookRank = settings_->value("selectedHookRank").toLongLong();
        choices.cropMode = cropFramingModeFromLabel(settings_->value("cropMode").toString().toStdString())
                               .value_or(CropFramingMode::single916);
        choices.audioMode = audioAuditModeFromLabel(settings_->value("audioMode").toString().toStdString())
                                .value_or(AudioAuditMode::studioClean);
        choices.enableDeepFilterNet = settings_->value("enableDeepFilterNet", true).toBool();
        choices.enableSortformer = settings_->value("enableSortformer", true).toBool();
        choices.enableBroadcastCaptions = settings_->value("enableBroadcastCaptions", true).toBool();
        out = choices;
    }
    // Reached on both paths, so the group is closed whether or not choices were found.
    settings_->endGroup();
    return out;
}

void StudioSettings::setChoices(const std::filesystem::path& project, const ProjectChoices& choices)
{
    settings_->beginGroup(projectGroup(project));
    settings_->setValue("path", pathText(project));
    settings_->setValue("selectedHookRank", static_cast<qlonglong>(choices.selectedHookRank));
    // Modes are stored as their labels, which choices() turns back with the FromLabel functions.
    settings_->setValue("cropMode", labelText(label(choices.cropMode)));
    settings_->setValue("audioMode", labelText(label(choices.audioMode)));
    settings_->setValue("enableDeepFilterNet", choices.enableDeepFilterNet);
    settings_->setValue("enableSortformer", choices.enableSortformer);
    settings_->setValue("enableBroadcastCaptions", choices.enableBroadcastCaptions);
    settings_->endGroup();
}

CaptionLook StudioSettings::defaultCaptionLook() const
{
    CaptionLook look;
    settings_->beginGroup(QStringLiteral("captionLook"));
    // A value that no longer reads (edited by hand) keeps the built-in choice.
    for (const char* what : {"style", "font", "color", "highlight", "size", "place"}) {
        const QString value = settings_->value(QLatin1String(what)).toString();
        if (!value.isEmpty()) applyCaptionChoice(look, what, value.toStdString());
    }
    settings_->endGroup();
    return look;
}

void StudioSettings::setDefaultCaptionLook(const CaptionLook& look)
{
    settings_->beginGroup(QStringLiteral("captionLook"));
    // The names written here are the ones defaultCaptionLook feeds back through
    // applyCaptionChoice.
    settings_->setValue("style", QString::fromUtf8(captionStyleName(look.style)));
    settings_->setValue("font", QString::fromStdString(look.fontFamily));
    settings_->setValue("color", QString::fromStdString(captionColorHex(look.text)));
    settings_->setValue("highlight", QString::fromStdString(captionColorHex(look.highlight)));
    settings_->setValue("size", QString::fromUtf8(captionSizeName(look.size)));
    settings_->setValue("place", QString::fromUtf8(captionPlaceName(look.place)));
    settings_->endGroup();
}

bool StudioSettings::punchInCuts() const
{
    // Unset, punch-in is off; tightenCuts is also off and markRemovedWords on.
    return settings_->value(kPunchInKey, false).toBool();
}

void StudioSettings::setPunchInCuts(bool punchIn)
{
    settings_->setValue(kPunchInKey, punchIn);
}

bool StudioSettings::tightenCuts() const
{
    return settings_->value(kTightenKey, false).toBool();
}

void StudioSettings::setTightenCuts(bool tighten)
{
    settings_->setValue(kTightenKey, tighten);
}

bool StudioSettings::markRemovedWords() const
{
    return settings_->value(kMarkRemovedWordsKey, true).toBool();
}

void StudioSettings::setMarkRemovedWords(bool mark)
{
    settings_->setValue(kMarkRemovedWordsKey, mark);
}
std::optional<std::uint64_t> StudioSettings::analysisCacheLimit() const
{
    // Read as text so "4G" and a plain count of bytes both work.
    return parseByteSize(settings_->value(kCacheLimitKey).toString().trimmed().toStdString());
}

bool StudioSettings::earlierTemporaryFoldersRemoved() const { return settings_->value(kEarlierFoldersKey, false).toBool(); }

// Only ever sets true; nothing here clears the flag.
void StudioSettings::setEarlierTemporaryFoldersRemoved() { settings_->setValue(kEarlierFoldersKey, true); }

QByteArray StudioSettings::windowGeometry() const
{
    return settings_->value(kGeometryKey).toByteArray();
}

void StudioSettings::setWindowGeometry(const QByteArray& geometry)
{
    settings_->setValue(kGeometryKey, geometry);
}

void StudioSettings::sync()
{
    // Without this, changes still reach the file when the QSettings object is destroyed, or at its
    // own periodic writes.
    settings_->sync();
}

} // namespace orvane
