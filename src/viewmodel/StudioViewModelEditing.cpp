// Editing the episode: highlights renamed, deleted, added and trimmed, caption words corrected,
// and voices given to camera files. Each edit replaces the session's edit list as one undo step and is saved at once;
// the shown project is always the analysis with the edits laid over it (see ProjectEditing.h).
#include "StudioViewModel.h"

#include "EpisodeCameras.h"
#include "ProjectSession.h"
#include "VoiceCameras.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <map>

namespace orvane {
namespace {

// One edit as the edit lists before and after it; undo and redo swap them in.
class ProjectEditCommand final : public QUndoCommand {
public:
    using Apply = std::function<void(const ProjectEdits&)>;

    // before and after are whole edit lists, so undo needs no inverse operation; it just reapplies
    // the earlier list.
    ProjectEditCommand(const QString& text, ProjectEdits before, ProjectEdits after, Apply apply)
        : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply))
    {
    }

    // QUndoStack::push calls redo at once, so pushing the command is what applies the edit the
    // first time.
    void redo() override { apply_(after_); }
    void undo() override { apply_(before_); }

private:
    ProjectEdits before_;
    ProjectEdits after_;
    Apply apply_;
};

// Rank identifies a highlight. The search returns a copy of the first hook with that rank, or
// nullopt if none has it.
std::optional<ViralHookClip> hookByRank(const StudioProject& project, qint64 rank)
{
    for (const ViralHookClip& hook : project.hooks)
        if (hook.rank == rank) return hook;
    return std::nullopt;
}

} // namespace

// Both redo and undo land here. The edit list is stored, the shown project is rebuilt from it and
// published, and then the session is saved.
void StudioViewModel::setEdits(const ProjectEdits& edits)
{
    ProjectSession& session = ensureSession();
    session.document.edits = edits;
    session.shown = shownProject(session);
    setProject(session.shown);
    saveSession();
}

void StudioViewModel::pushEdit(const QString& text, const ProjectEdits& edits)
{
    ProjectSession& session = ensureSession();
    // An edit that leaves the list equal adds no undo step.
    if (edits == session.document.edits) return;
    undoStack_->push(new ProjectEditCommand(text, session.document.edits, edits,
                                            [this](const ProjectEdits& state) { setEdits(state); }));
}

void StudioViewModel::renameHighlight(qint64 rank, const QString& title)
{
    // simplified trims the ends and collapses inner runs of whitespace: "  My   Title " becomes
    // "My Title".
    const QString trimmed = title.simplified();
    const auto hook = hookByRank(project(), rank);
    // Unknown ranks, blank titles and unchanged titles push nothing.
    if (!hook || trimmed.isEmpty() || trimmed.toStdString() == hook->title) return;
    pushEdit(QStringLiteral("Rename Highlight"),
             withRenamedHighlight(ensureSession().document.edits, rank, trimmed.toStdString()));
}

void StudioViewModel::deleteHighlight(qint64 rank)
{
    if (!hookByRank(project(), rank)) return;
    pushEdit(QStringLiteral("Delete Highlight"), withDeletedHighlight(ensureSession().document.edits, rank));
}

void StudioViewModel::addHighlightAtPlayhead()
{
    // withAddedHighlight writes the new highlight's rank here.
    std::int64_t rank = 0;
    const auto edits = withAddedHighlight(ensureSession().document.edits, project(), playheadSeconds(), &rank);
    if (!edits) {
        showStatus(QStringLiteral("The episode is too short for another highlight"));
        return;
    }
    pushEdit(QStringLiteral("Add Highlight"), *edits);
    // The push has already run setEdits, so project() holds the added highlight and it can be
    // found and selected by rank.
    if (const auto added = hookByRank(project(), rank)) selectHook(*added);
}

void StudioViewModel::trimHighlight(qint64 rank, TrimEdge edge, double proposedSeconds)
{
    const auto hook = hookByRank(project(), rank);
    if (!hook) return;
    const double episode = episodeSeconds(project());
    // The edge not being dragged stays fixed. trimmedEdge places the moved edge from the proposed
    // time, that fixed edge, the episode length and the words.
    const double other = edge == TrimEdge::start ? hook->end : hook->start;
    const double moved = trimmedEdge(edge, proposedSeconds, other, episode, project().words);
    const double start = edge == TrimEdge::start ? moved : hook->start;
    const double end = edge == TrimEdge::end ? moved : hook->end;
    // A trim that trimmedEdge leaves where it was pushes nothing.
    if (start == hook->start && end == hook->end) return;
    pushEdit(QStringLiteral("Trim Highlight"), withTrimmedHighlight(ensureSession().document.edits, rank, start, end));
}

void StudioViewModel::correctCaptionWords(const std::vector<TranscriptWord>& corrected)
{
    // A plain correction cuts and restores no words.
    editCaptionWords({corrected, {}, {}});
}

void StudioViewModel::editCaptionWords(const CaptionWordEdits& change)
{
    ProjectSession& session = ensureSession();
    // Corrections are made against the words as analysed, so typing a word back removes its correction.
    std::map<std::pair<double, double>, const TranscriptWord*> analysed;
    // Analysed words are keyed by their exact start and end times. A corrected word whose times
    // match none of them, or whose text is empty, is skipped.
    for (const TranscriptWord& word : session.base.words) analysed[{word.start, word.end}] = &word;
    ProjectEdits edits = session.document.edits;
    for (const TranscriptWord& word : change.corrected) {
        const auto found = analysed.find({word.start, word.end});
        if (found == analysed.end() || word.text.empty()) continue;
        edits = withCorrectedWord(std::move(edits), *found->second, word.text);
    }
    // This is measured before the cuts and restores are applied, so it reflects the corrections
    // alone.
    const bool corrects = edits != session.document.edits;
    edits = withDeletedWords(std::move(edits), change.restored, false);
    // Cuts are applied after restores.
    edits = withDeletedWords(std::move(edits), change.cut, true);
    const bool cuts = !change.cut.empty();
    const bool restores = !change.restored.empty();
    QString text = QStringLiteral("Edit Captions");
    // The undo label names the single kind of change when only one is present. For example, cuts
    // alone give "Delete Words", and a correction plus a cut gives "Edit Captions".
    if (!cuts && !restores) text = QStringLiteral("Correct Captions");
    else if (!corrects && !restores) text = QStringLiteral("Delete Words");
    else if (!corrects && !cuts) text = QStringLiteral("Restore Words");
    pushEdit(text, edits);
}

bool StudioViewModel::isWordDeleted(double start, double end) const
{
    // Reads the deleted words of the shown project.
    return isDeletedWord(project_.deletedWords, start, end);
}

std::vector<VoiceCamera> StudioViewModel::voiceCameraChoices() const
{
    // Voice choices are offered only when the cameras are separate files; otherwise the list is
    // empty.
    if (!camerasAreFiles(project_.sources)) return {};
    return voiceCameras(project_.cameraSegments);
}

void StudioViewModel::chooseVoiceCamera(const QString& speaker, qint64 camera)
{
    // A camera number with no matching file is ignored.
    if (!camerasAreFiles(project_.sources) || !cameraFile(project_.sources, camera)) return;
    pushEdit(QStringLiteral("Assign Voice to Camera"),
             withVoiceCamera(ensureSession().document.edits, speaker.toStdString(), camera));
}

void StudioViewModel::setWordsDeleted(const std::vector<TranscriptWord>& words, bool deleted)
{
    pushEdit(deleted ? QStringLiteral("Delete Words") : QStringLiteral("Restore Words"),
             withDeletedWords(ensureSession().document.edits, words, deleted));
}

} // namespace orvane
