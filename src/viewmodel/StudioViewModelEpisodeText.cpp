// Episode text exports: the project's words as SRT or WebVTT captions and as a plain-text or
// JSON transcript, written on the spot like the timelines.
#include "StudioViewModel.h"

#include "CaptionCueBuilder.h"
#include "FileNameText.h"
#include "SubRipWriter.h"
#include "TranscriptWriter.h"
#include "WebVttWriter.h"
#include "WriteFileAtomically.h"

#include <QFileInfo>

namespace orvane {
namespace {

// In a Qt dialog filter, ";;" separates the choices.
constexpr const char* kCaptionFilter = "SubRip Subtitles (*.srt);;WebVTT Subtitles (*.vtt)";
constexpr const char* kCaptionName = "orvane-captions.srt";
constexpr const char* kTranscriptFilter = "Plain Text (*.txt);;JSON Transcript (*.json)";
constexpr const char* kTranscriptName = "orvane-transcript.txt";

bool hasExtension(const std::filesystem::path& path, const char* extension)
{
    // Compares the text after the last dot, ignoring case, so "Captions.VTT" matches "vtt".
    return QFileInfo(fileNameText(path)).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// What the status line adds about words that could not be used.
QString skippedNote(const SpokenWords& spoken)
{
    // With no skipped words the note is empty, so the status gets nothing appended.
    if (spoken.badTimes == 0) return {};
    // For example, 1 gives ", 1 word with bad times skipped" and 3 gives ", 3 words with bad times
    // skipped".
    return QStringLiteral(", %1 %2 with bad times skipped")
        .arg(spoken.badTimes)
        .arg(spoken.badTimes == 1 ? QStringLiteral("word") : QStringLiteral("words"));
}

} // namespace

SpokenWords StudioViewModel::episodeSpokenWords() const
{
    // The caption files and the transcript show the words cut from the highlights alike.
    SpokenWords spoken = spokenWords(project().words, project().cameraSegments);
    if (!project().deletedWords.empty()) {
        // Deleted words are passed through transcriptWithDeletions only when there are some, with
        // removedWordsShown_ deciding how they appear.
        spoken.words = transcriptWithDeletions(std::move(spoken.words), project().deletedWords, removedWordsShown_);
    }
    return spoken;
}

void StudioViewModel::exportCaptions(CaptionFileType type)
{
    const auto destination =
        services().dialogs->saveFile(QString::fromLatin1(kCaptionName), QString::fromLatin1(kCaptionFilter));
    if (!destination) {
        return;
    }
    // The destination is checked against the export inputs and stale partial files are cleared
    // before anything is built.
    if (const Status free = clearDestination(*destination); !free) {
        showStatus(QStringLiteral("Caption write failed: ") + QString::fromStdString(free.error().message));
        return;
    }
    const SpokenWords spoken = episodeSpokenWords();
    const std::vector<CaptionCue> cues = buildCaptionCues(spoken.words);
    // An explicit type wins. fromFileName picks WebVTT only for a .vtt name, and any other
    // extension gives SubRip.
    const bool webVtt = type == CaptionFileType::webVtt ||
                        (type == CaptionFileType::fromFileName && hasExtension(*destination, "vtt"));
    const std::string document = webVtt ? buildWebVtt(cues) : buildSubRip(cues);
    // The file is written even when there are no words, so the destination is still replaced.
    if (const Status written = writeFileAtomically(*destination, document); !written) {
        showStatus(QStringLiteral("Caption write failed: ") + QString::fromStdString(written.error().message));
        return;
    }
    if (spoken.words.empty()) {
        showStatus(QStringLiteral("Saved %1 (no captions: the transcript has no words%2)")
                       .arg(fileNameText(*destination), skippedNote(spoken)));
        return;
    }
    // The count is of cues, which can differ from the number of words.
    showStatus(QStringLiteral("Saved %1 (%2 captions%3)")
                   .arg(fileNameText(*destination))
                   .arg(cues.size())
                   .arg(skippedNote(spoken)));
}

void StudioViewModel::exportTranscript()
{
    const auto destination = services().dialogs->saveFile(QString::fromLatin1(kTranscriptName),
                                                          QString::fromLatin1(kTranscriptFilter));
    if (!destination) {
        return;
    }
    if (const Status free = clearDestination(*destination); !free) {
        showStatus(QStringLiteral("Transcript write failed: ") + QString::fromStdString(free.error().message));
        return;
    }
    const SpokenWords spoken = episodeSpokenWords();
    // Only a .json name gives JSON; every other extension gets plain text.
    const std::string document = hasExtension(*destination, "json")
                                     ? buildTranscriptJson(project().title, spoken.words)
                                     : buildTranscriptText(spoken.words);
    if (const Status written = writeFileAtomically(*destination, document); !written) {
        showStatus(QStringLiteral("Transcript write failed: ") + QString::fromStdString(written.error().message));
        return;
    }
    if (spoken.words.empty()) {
        showStatus(QStringLiteral("Saved %1 (the transcript has no words%2)")
                       .arg(fileNameText(*destination), skippedNote(spoken)));
        return;
    }
    showStatus(QStringLiteral("Saved %1 (%2 speaker turns, %3 words%4)")
                   .arg(fileNameText(*destination))
                   .arg(speakerTurns(spoken.words).size())
                   .arg(spoken.words.size())
                   .arg(skippedNote(spoken)));
}

} // namespace orvane
