// Project files: opening, the cached analysis, saving (with backups, bad files kept aside and
// conflicts between two windows), remembered choices and recent projects.
#include "StudioViewModel.h"

#include "EpisodeFilesText.h"
#include "FileNameText.h"

#include "AtomicFile.h"
#include "EpisodeFiles.h"
#include "FileKind.h"
#include "PlanMapping.h"
#include "ProjectFile.h"
#include "ProjectSession.h"
#include "RecordingCheck.h"
#include "StudioSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUndoStack>

#include <algorithm>
#include <cerrno>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Paths in status text go through statusPathText; nameOf shows only the last path component.
QString pathText(const fs::path& path) { return statusPathText(path); }
QString nameOf(const fs::path& path) { return pathText(path.filename()); }

// Parses the whole file as a project document and returns the reader's own result, success or
// error, except in one case. If parsing fails and the first non-blank byte is not an opening
// brace, the message is prefixed with "not an Orvane project". An empty or all-whitespace file
// also counts as another kind of file. A damaged file that does start with a brace keeps the
// reader's plain error.
Result<ProjectDocument> readProjectFile(const fs::path& file)
{
    const auto bytes = readWholeFile(file);
    if (!bytes) return bytes.error();
    auto document = readProjectDocument(*bytes);
    // A project is a JSON object; anything else (a recording opened by mistake) is not a damaged
    // project but another kind of file, and the reader's own reason follows in brackets.
    const auto first = bytes->find_first_not_of(" \t\r\n");
    if (!document && (first == std::string::npos || (*bytes)[first] != '{')) {
        StudioError error = document.error();
        error.message = "not an Orvane project (" + error.message + ")";
        return error;
    }
    return document;
}

// Purely lexical: "a/./b.mp4" equals "a/b.mp4", but nothing is read from disk, so two links to one
// file or a relative and an absolute spelling do not match.
bool sameFile(const fs::path& a, const fs::path& b)
{
    return a.lexically_normal() == b.lexically_normal();
}

// Whether a project is the analysis of this set of files (for one file: of this recording alone).
bool projectOf(const ProjectDocument& project, const EpisodeFiles& files)
{
    // Both the main recording path and the plan's analysed files must agree; a project of the same
    // recording analysed with other camera files is not this set's project.
    return sameFile(project.recording.path, files.recording) && planAnalysedFiles(project.plan, files);
}

// <stem>.orvane, or <name.ext>.orvane when the first already holds another recording's (or
// another set of files') project.
fs::path projectFileIn(const fs::path& folder, const EpisodeFiles& files)
{
    // Tries the stem name first, then the full file name, each followed by kProjectFileExtension.
    // For talk.mp4 that is talk… then talk.mp4…. A candidate is taken if it is absent, cannot be
    // read as a project, or already holds this set's project. If both hold other recordings'
    // projects, the second is returned anyway. An existence check that errors counts as absent.
    const fs::path& video = files.recording;
    const fs::path candidates[] = {folder / (video.stem().string() + kProjectFileExtension),
                                   folder / (video.filename().string() + kProjectFileExtension)};
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::exists(candidate, error)) return candidate;
        const auto existing = readProjectFile(candidate);
        if (!existing || projectOf(*existing, files)) return candidate;
    }
    return candidates[1];
}

fs::path dataFolder()
{
    // Qt's generic per-user data location, encoded to the local file name bytes, with a subfolder
    // "Orvane".
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return fs::path(QFile::encodeName(base).toStdString()) / "Orvane";
}

// A copy beside the project for edits that would otherwise overwrite another window's save.
fs::path conflictCopyOf(const fs::path& file)
{
    // The name is the stem, then " (conflict ", the local time to the second, ")" and the project
    // extension, in the project's own folder.
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return file.parent_path() /
           (file.stem().string() + " (conflict " + time.toStdString() + ")" + kProjectFileExtension);
}

} // namespace

fs::path StudioViewModel::projectFileFor(const EpisodeFiles& files)
{
    // A recording's project lives beside it, named as projectFileIn chooses.
    return projectFileIn(files.recording.parent_path(), files);
}

std::optional<fs::path> StudioViewModel::projectFile() const
{
    // A file is reported only while the session's shown project is still the one on screen. Once
    // project_ is replaced, this is empty, so storeChoices and keepExportFps write nothing.
    if (!session_ || !(session_->shown == project_)) return std::nullopt;
    return session_->file;
}

void StudioViewModel::installSession(std::unique_ptr<ProjectSession> session)
{
    // Undo entries belong to the previous session and are dropped first. A null session leaves
    // project_ as it is; the caller sets it afterwards.
    undoStack_->clear();
    session_ = std::move(session);
    if (session_) {
        session_->shown = shownProject(*session_);
        setProject(session_->shown);
        // A document with no stored look shows the built-in one.
        showCaptionLook(session_->document.captionLook.value_or(CaptionLook{}));
    }
    emit projectFileChanged();
    emit missingSourceFilesChanged();
}

void StudioViewModel::showCaptionLook(const CaptionLook& look)
{
    // The signal fires only on a real change.
    if (look == captionLook_) return;
    captionLook_ = look;
    emit captionLookChanged();
}

std::optional<CaptionLook> StudioViewModel::newProjectCaptionLook() const
{
    // Without settings this is the built-in look, and so always nullopt.
    const CaptionLook look = settings_ ? settings_->defaultCaptionLook() : CaptionLook{};
    // The built-in look is left out of the file, as in projects saved before looks could be chosen.
    if (look == CaptionLook{}) return std::nullopt;
    return look;
}

void StudioViewModel::setCaptionLook(const CaptionLook& look)
{
    if (look == captionLook_) return;
    // An unsaved project gets an in-memory session here. saveSession then writes nothing until
    // that session has a file.
    ProjectSession& session = ensureSession();
    session.document.captionLook = look;
    showCaptionLook(look);
    saveSession();
}

void StudioViewModel::keepExportFps(double fps)
{
    // The rate is kept for the window even without a project file; it goes into the document only
    // when a file is current.
    lastExportFps_ = fps;
    emit lastExportFpsChanged();
    if (!projectFile()) return;
    session_->document.measuredExportFps = fps;
    saveSession();
}

void StudioViewModel::makeCaptionLookDefault()
{
    if (!settings_) return;
    settings_->setDefaultCaptionLook(captionLook_);
    showStatus(QStringLiteral("New projects will start with the %1 captions")
                   .arg(QString::fromUtf8(captionStyleTitle(captionLook_.style))));
}

ProjectSession& StudioViewModel::ensureSession()
{
    // The sample, an episode without analysis, or a project someone replaced: edited in memory.
    if (!session_ || !(session_->shown == project_)) {
        auto session = std::make_unique<ProjectSession>();
        session->base = project_;
        session->shown = project_;
        // As in newProjectCaptionLook, the built-in look is not stored.
        if (!(captionLook_ == CaptionLook{})) session->document.captionLook = captionLook_;
        undoStack_->clear();
        session_ = std::move(session);
        emit projectFileChanged();
    }
    return *session_;
}

bool StudioViewModel::reopenCachedAnalysis(const EpisodeFiles& files, ProjectEdits& editsToKeep)
{
    // The recording's own folder is searched before the studio's data folder. A project found in
    // the first wins.
    const fs::path candidates[] = {projectFileIn(files.recording.parent_path(), files), projectFileIn(dataFolder(), files)};
    for (const fs::path& file : candidates) {
        std::error_code error;
        if (!fs::exists(file, error)) continue;
        const auto document = readProjectFile(file);
        // Missing files, unreadable files and projects of another set of files are passed over.
        if (!document || !projectOf(*document, files)) continue;
        // The recording on disk must still match the project's stamp.
        if (checkRecording(document->recording) != RecordingState::matches) continue;
        // An earlier tool's clean track started at the first sound, not with the picture: the
        // recording is analysed again, keeping the project's edits that still fit.
        const auto& cleanup = document->plan.audioCleanup;
        if (cleanup.cleanWav && !cleanup.cleanWavStartSeconds) {
            // The loop stops here, so a data-folder copy is not tried; importRecording runs the
            // tool with these edits.
            editsToKeep = document->edits;
            return false;
        }
        // If opening fails, the next candidate is tried.
        if (openProjectReporting(file, QStringLiteral("Reopened %1 \u2014 cached analysis, nothing was analysed again")))
            return true;
    }
    return false;
}

bool StudioViewModel::openProject(const fs::path& file)
{
    return openProjectReporting(file, QStringLiteral("Opened %1"));
}

// openedStatus must hold one %1 for the project file's name. Each recording state other than
// matches reports and returns false without touching the current session. Only a missing recording
// is remembered, so locateMissingFile offers to find it.
bool StudioViewModel::openProjectReporting(const fs::path& file, const QString& openedStatus)
{
    const auto document = readProjectFile(file);
    if (!document) {
        showStatus(QStringLiteral("Could not open %1: %2").arg(nameOf(file), QString::fromStdString(document.error().message)));
        return false;
    }
    const RecordingStamp& recording = document->recording;
    switch (checkRecording(recording)) {
    case RecordingState::missing:
        setProjectMissingRecording(file);
        showStatus(QStringLiteral("The recording of %1 is missing: %2 (Locate\u2026 to find it)")
                       .arg(nameOf(file), pathText(recording.path)));
        return false;
    case RecordingState::notAFile:
        showStatus(QStringLiteral("The recording of %1 is not a video file: %2 is %3")
                       .arg(nameOf(file), pathText(recording.path),
                            QString::fromStdString(notAPlainFile(recording.path).value_or("not a plain file"))));
        return false;
    case RecordingState::changed:
        showStatus(QStringLiteral("The recording of %1 has changed since it was analysed (its size, time or content differ): "
                                  "import %2 again to analyse it")
                       .arg(nameOf(file), nameOf(recording.path)));
        return false;
    case RecordingState::matches: break;
    }

    // Nothing is remembered while the project's own choices are put back.
    restoringChoices_ = true;
    auto session = std::make_unique<ProjectSession>();
    session->file = file;
    // The stamp of the file as read lets saveSession tell a later write by another window from its
    // own.
    session->diskStamp = fileStamp(file);
    session->document = *document;
    session->base = mapPlanToProject(document->plan, recording.path, project().metrics);
    session->missingFiles = orvane::missingSourceFiles(document->plan.sources);
    installSession(std::move(session));
    setProjectMissingRecording(std::nullopt);
    // A project without a measured rate leaves the previous value in place.
    if (document->measuredExportFps) {
        lastExportFps_ = document->measuredExportFps;
        emit lastExportFpsChanged();
    }
    attachPlayer(recording.path, project().cleanAudioURL);
    // The analysis this project reads is in use again; the cache evicts by last use.
    analysisFolder_ = project().cleanAudioURL ? analysisCache_.folderHolding(*project().cleanAudioURL) : std::nullopt;
    if (analysisFolder_) {
        AnalysisCache::markUsed(*analysisFolder_);
    }

    const auto& hooks = project().hooks;
    // With no hooks, rank 1 is selected. The remembered choices may then pick another rank, and
    // the playhead goes to that hook's start, or 0.
    setSelectedHookRank(hooks.empty() ? 1 : hooks.front().rank);
    restoreChoices();
    const auto selected = selectedHook();
    seek(selected ? selected->start : 0.0);
    restoringChoices_ = false;
    // Writes the restored choices back for this project file, now that the flag is down.
    storeChoices();
    if (settings_) {
        settings_->addRecentProject(file);
        settings_->setLastProject(file);
        emit recentProjectsChanged();
    }
    // The status is followed by the notes for refused and missing source files.
    showStatus(openedStatus.arg(nameOf(file)) + refusedFilesText(project().refusedSources) +
               missingFilesText(project().sources, missingSourceFiles()));
    return true;
}

void StudioViewModel::openProjectPanel()
{
    const auto file = services().dialogs->openProjectFile(QStringLiteral("Open Orvane Project"));
    if (file && !file->empty()) openProject(*file);
}

void StudioViewModel::reanalyseEpisode()
{
    if (!project().sourceURL) {
        showStatus(QStringLiteral("Nothing to re-analyse: import a recording first"));
        return;
    }
    // Edits carry over only from the session on screen. Passing false skips reopenCachedAnalysis,
    // so the tool always runs.
    const bool ownSession = session_ && session_->shown == project_;
    const ProjectEdits edits = ownSession ? session_->document.edits : ProjectEdits{};
    importRecording(shownEpisodeFiles(), false, edits);
}

EpisodeFiles StudioViewModel::shownEpisodeFiles() const
{
    // An episode recorded as several files goes with all of them, refused ones too.
    if (session_ && session_->shown == project_) return filesOfPlan(session_->document.plan, *project().sourceURL);
    return EpisodeFiles{*project().sourceURL, {}, {}};
}

Status StudioViewModel::saveSession(bool reportFailure)
{
    // Nothing to save counts as success, for the sample or an in-memory session.
    if (!session_ || !session_->file) return Done{};
    ProjectSession& session = *session_;
    QString note;
    // A save looks at the disk first. If the file exists and its stamp differs from the one last
    // read or written, it was written elsewhere. A missing file is simply written.
    if (const auto onDisk = fileStamp(*session.file); onDisk && onDisk != session.diskStamp) {
        // Someone wrote the file since this studio read it, or it is a file it never read.
        const auto existing = readProjectFile(*session.file);
        if (!existing) {
            // An unreadable file is moved aside and the path is then written over.
            const auto aside = keepAsBadFile(*session.file);
            if (aside) note = QStringLiteral(" (the unreadable file was kept as %1)").arg(nameOf(*aside));
        } else if (session.diskStamp) {
            const fs::path original = *session.file;
            session.file = conflictCopyOf(original);
            emit projectFileChanged();
            note = QStringLiteral(" \u2014 %1 was changed by another window, so these edits are saved as %2")
                       .arg(nameOf(original), nameOf(*session.file));
        }
    }
    const Status saved = writeFileAtomically(*session.file, writeProjectDocument(session.document), projectSaveOptions());
    if (!saved) {
        if (reportFailure)
            showStatus(QStringLiteral("Not saved (%1): the edit is kept in memory")
                           .arg(QString::fromStdString(saved.error().message)));
        return saved;
    }
    // Refreshing the stamp stops the next save from taking this write for another window's.
    session.diskStamp = fileStamp(*session.file);
    // The note is appended to the current status, or to "Saved" when there is none.
    if (!note.isEmpty()) showStatus(statusMessage().value_or(QStringLiteral("Saved")) + note);
    return Done{};
}

void StudioViewModel::saveNewProject()
{
    if (!session_ || !session_->file) return;
    // The analysis status is captured before a failed save can replace it, so it can lead the
    // fallback message.
    const QString analysed = statusMessage().value_or(QString());
    // This first attempt reports nothing; the fallback below reports instead.
    if (const Status saved = saveSession(false); !saved) {
        // The recording's folder cannot be written: the studio's own data folder instead.
        const fs::path elsewhere =
            projectFileIn(dataFolder(), filesOfPlan(session_->document.plan, session_->document.recording.path));
        std::error_code error;
        fs::create_directories(elsewhere.parent_path(), error);
        session_->file = elsewhere;
        // With no stamp, a readable file already at the new path is overwritten, and an unreadable
        // one is kept aside.
        session_->diskStamp.reset();
        emit projectFileChanged();
        // A second failure is reported by saveSession itself, and the project is then not added to
        // the recent list.
        if (!saveSession()) return;
        const std::int64_t code = saved.error().code;
        // Only a full disk or quota gets its own reason; every other error code is reported as an
        // unwritable folder.
        const QString reason = code == ENOSPC || code == EDQUOT
                                   ? QStringLiteral("no space left on the recording\u2019s disk")
                                   : QStringLiteral("the recording\u2019s folder is not writable");
        showStatus(analysed + QStringLiteral(" \u00B7 project saved in %1 (%2)").arg(pathText(elsewhere), reason));
    }
    if (settings_) {
        settings_->addRecentProject(*session_->file);
        settings_->setLastProject(*session_->file);
        emit recentProjectsChanged();
    }
    // The new file now exists, so its choices can be stored.
    storeChoices();
}

void StudioViewModel::setProjectMissingRecording(const std::optional<fs::path>& project)
{
    // The signal fires only on a change.
    if (projectMissingRecording_ == project) return;
    projectMissingRecording_ = project;
    emit projectMissingRecordingChanged();
}

std::vector<std::string> StudioViewModel::missingSourceFiles() const
{
    // Empty unless the session's project is the one on screen.
    return session_ && session_->shown == project_ ? session_->missingFiles : std::vector<std::string>{};
}

void StudioViewModel::locateMissingFile()
{
    // A missing recording is located before any missing camera file.
    if (projectMissingRecording_)
        locateMissingRecording();
    else
        locateMissingSource();
}

void StudioViewModel::locateMissingSource()
{
    // Each call handles the first missing file only. It must match a plan source's path string
    // exactly, or nothing happens.
    const auto missing = missingSourceFiles();
    if (missing.empty()) return;
    auto& sources = session_->document.plan.sources;
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&](const EpisodeSource& s) { return s.path == missing.front(); });
    if (source == sources.end()) return;
    const QString title = sourceFileTitle(sources, source->path);
    const auto chosen = services().dialogs->openSourceFile(QStringLiteral("Locate %1").arg(title), source->kind);
    if (!chosen || chosen->empty()) return;
    std::error_code error;
    if (!fs::is_regular_file(*chosen, error)) {
        showStatus(QStringLiteral("%1 is not a file that can stand for %2").arg(pathText(*chosen), title));
        return;
    }
    // The found file is stored absolute and normalised. It already passed the regular-file check,
    // so the error here is not looked at.
    source->path = fs::absolute(*chosen, error).lexically_normal().string();
    ProjectSession& session = *session_;
    // The project is rebuilt from the changed plan, then the missing list and the shown project
    // are recomputed. It is saved only after the new file is in place.
    session.base = mapPlanToProject(session.document.plan, session.document.recording.path, project().metrics);
    session.missingFiles = orvane::missingSourceFiles(session.document.plan.sources);
    session.shown = shownProject(session);
    setProject(session.shown);
    emit missingSourceFilesChanged();
    saveSession();
    showStatus(QStringLiteral("Found %1 at %2").arg(title, pathText(*chosen)) +
               missingFilesText(project().sources, missingSourceFiles()));
}

void StudioViewModel::locateMissingRecording()
{
    if (!projectMissingRecording_) return;
    const fs::path file = *projectMissingRecording_;
    // The project is read again from disk, since no session was installed for it.
    auto document = readProjectFile(file);
    if (!document) {
        showStatus(QStringLiteral("Could not open %1: %2").arg(nameOf(file), QString::fromStdString(document.error().message)));
        return;
    }
    const auto chosen =
        services().dialogs->openVideo(QStringLiteral("Locate the Recording of %1").arg(pathText(file.stem())));
    if (!chosen || chosen->empty()) return;
    const auto stamp = stampRecording(*chosen);
    // The chosen file must have the analysed size. Its content digest must also agree when the
    // project has one; a project without a digest is accepted on size alone.
    if (!stamp || stamp->sizeBytes != document->recording.sizeBytes) {
        showStatus(QStringLiteral("%1 is not the recording of %2 (its size differs)").arg(nameOf(*chosen), nameOf(file)));
        return;
    }
    if (document->recording.endsDigest && stamp->endsDigest != document->recording.endsDigest) {
        showStatus(QStringLiteral("%1 is not the recording of %2 (its content differs)").arg(nameOf(*chosen), nameOf(file)));
        return;
    }
    document->recording = *stamp;
    // The new stamp is written into the project, then openProject checks the recording again and
    // opens it.
    const Status saved = writeFileAtomically(file, writeProjectDocument(*document), projectSaveOptions());
    if (!saved) {
        showStatus(QStringLiteral("Not saved (%1)").arg(QString::fromStdString(saved.error().message)));
        return;
    }
    openProject(file);
}

void StudioViewModel::setSettings(std::shared_ptr<StudioSettings> settings)
{
    // Only the first settings object loads choices and wires the connections below. Later calls
    // just swap the pointer, which the connections read each time they run.
    const bool first = !settings_;
    settings_ = std::move(settings);
    if (!first) return;
    if (!session_) showCaptionLook(newProjectCaptionLook().value_or(CaptionLook{}));
    // The punch-in switch is one choice for every project, taken from what was chosen last.
    setPunchInCuts(settings_->punchInCuts());
    connect(this, &StudioViewModel::punchInCutsChanged, this, [this] {
        if (settings_) settings_->setPunchInCuts(punchInCuts_);
    });
    setTightenCuts(settings_->tightenCuts());
    connect(this, &StudioViewModel::tightenCutsChanged, this, [this] {
        if (settings_) settings_->setTightenCuts(tightenCuts_);
    });
    setRemovedWordsShown(settings_->markRemovedWords() ? DeletedWordsShown::marked : DeletedWordsShown::leftOut);
    connect(this, &StudioViewModel::removedWordsShownChanged, this, [this] {
        if (settings_) settings_->setMarkRemovedWords(removedWordsShown_ == DeletedWordsShown::marked);
    });
    // These per-project choices are stored on every change. storeChoices ignores them while
    // restoring, or when no project file is current.
    for (auto signal : {&StudioViewModel::selectedHookRankChanged, &StudioViewModel::cropModeChanged,
                        &StudioViewModel::audioModeChanged, &StudioViewModel::enableDeepFilterNetChanged,
                        &StudioViewModel::enableSortformerChanged, &StudioViewModel::enableBroadcastCaptionsChanged})
        connect(this, signal, this, &StudioViewModel::storeChoices);
}

void StudioViewModel::storeChoices()
{
    const auto file = projectFile();
    if (!settings_ || !file || restoringChoices_) return;
    // Choices are kept per project file path.
    settings_->setChoices(*file, ProjectChoices{selectedHookRank_, cropMode_, audioMode_, enableDeepFilterNet_,
                                                enableSortformer_, enableBroadcastCaptions_});
}

void StudioViewModel::restoreChoices()
{
    const auto file = projectFile();
    if (!settings_ || !file) return;
    const auto choices = settings_->choices(*file);
    if (!choices) return;
    // The voice switch sets the audio choice as a side effect, so it goes first.
    setEnableDeepFilterNet(choices->enableDeepFilterNet);
    setAudioMode(choices->audioMode);
    setEnableSortformer(choices->enableSortformer);
    setEnableBroadcastCaptions(choices->enableBroadcastCaptions);
    setCropMode(choices->cropMode);
    // If the stored rank is not one of the project's hooks, what happens is up to
    // setSelectedHookRank.
    setSelectedHookRank(choices->selectedHookRank);
}

QStringList StudioViewModel::recentProjects() const
{
    // Without settings, the list is empty.
    return settings_ ? settings_->recentProjects() : QStringList();
}

void StudioViewModel::clearRecentProjects()
{
    if (!settings_) return;
    settings_->clearRecentProjects();
    emit recentProjectsChanged();
}

void StudioViewModel::restoreLastProject()
{
    if (!settings_) return;
    const auto last = settings_->lastProject();
    if (!last) return;
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, leaves the current episode on
    // screen. Any other failure to open is reported by openProject.
    if (!fs::exists(*last, error)) {
        showStatus(QStringLiteral("The last project %1 is missing; showing the sample episode").arg(pathText(*last)));
        return;
    }
    openProject(*last);
}

void StudioViewModel::detachPlayer()
{
    if (timeObserver_ && player_) player_->removePeriodicObserver(*timeObserver_);
    timeObserver_.reset();
    // Bumping the count makes time reports already queued from the old player fail attachPlayer's
    // check, so they no longer move the playhead.
    ++attachCount_;
    setIsPlaying(false);
    if (videoOutput_) {
        // The output is cleared before followCameraFiles, which passes no sources once it is null,
        // so the camera pictures stop too.
        videoOutput_.reset();
        playedVideo_.reset();
        followCameraFiles();
        emit videoOutputChanged();
    }
    if (player_) {
        player_.reset();
        emit playerChanged();
    }
    if (cleanAudioPlayer_) {
        cleanAudioPlayer_.reset();
        emit cleanAudioPlayerChanged();
    }
}

} // namespace orvane
