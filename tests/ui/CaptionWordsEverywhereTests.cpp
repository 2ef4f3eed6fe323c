// The same caption words and phrases in every place they are shown: the preview's caption, the
// caption editor's lines, the burned-in captions' ASS document, the SRT and WebVTT files and the
// transcript.
#include "../support/OddCaptionWords.h"
#include "AssCaptionDocument.h"
#include "CaptionCueBuilder.h"
#include "CaptionEditorSheet.h"
#include "CaptionWords.h"
#include "ClipCaptions.h"
#include "SubRipWriter.h"
#include "TranscriptWriter.h"
#include "Ui2TestSupport.h"
#include "WebVttWriter.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <sstream>

namespace orvane {
namespace {

// An episode with one highlight, rank 1, from 0 to `hookEnd`.
StudioProject episodeOf(std::vector<TranscriptWord> words, std::vector<CameraSwitchSegment> segments, double hookEnd)
{
    StudioProject project = test::projectWith(std::move(segments), 60.0);
    project.words = std::move(words);
    project.hooks = {ViralHookClip(1, "Clip", 0.0, hookEnd, 90, "", "", 1, {1})};
    return project;
}

std::string previewLine(const StudioViewModel& model)
{
    const CaptionPhrase phrase = model.currentCaptionPhrase();
    std::string line;
    for (const std::string* part : {&phrase.prefix, &phrase.highlighted, &phrase.suffix}) {
        if (part->empty()) continue;
        line += (line.empty() ? "" : " ") + *part;
    }
    return line;
}

std::vector<std::string> editorLines(StudioViewModel& model)
{
    CaptionEditorSheet sheet(model);
    std::vector<std::string> lines;
    for (const QLineEdit* line : sheet.phraseLines()) lines.push_back(line->text().toStdString());
    return lines;
}

std::vector<std::string> burnedInPhrases(const StudioProject& project, double clipEnd)
{
    std::vector<std::string> texts;
    for (const CaptionPhraseTiming& phrase : clipCaptionPhrases(project.words, project.cameraSegments, 0.0, clipEnd))
        texts.push_back(phrase.text());
    return texts;
}

std::vector<std::string> linesOf(const std::string& document)
{
    std::istringstream in(document);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first Dialogue event's text as it reads on screen: after its nine fields, without the
// override blocks that mark the spoken word (escaped braces stay).
std::string firstDialogueText(const std::string& document)
{
    for (const std::string& line : linesOf(document)) {
        if (line.rfind("Dialogue:", 0) != 0) continue;
        std::size_t at = 0;
        for (int field = 0; field < 9; ++field) at = line.find(',', at) + 1;
        std::string text;
        for (; at < line.size(); ++at) {
            if (line[at] == '\\' && at + 1 < line.size()) {
                text += line.substr(at++, 2);
            } else if (line[at] == '{') {
                at = line.find('}', at);
            } else {
                text += line[at];
            }
        }
        return text;
    }
    return {};
}

TEST(CaptionWordsEverywhere, OddWordsReadTheSameInEveryCaption)
{
    test::UiStudio studio;
    StudioViewModel& model = studio.model;
    for (const test::OddCaptionWord& odd : test::oddCaptionWords()) {
        SCOPED_TRACE(odd.what);
        const auto line = [&](const std::string& written) {
            return odd.shown.empty() ? std::string("before after") : "before " + written + " after";
        };
        EXPECT_EQ(captionText(odd.text), odd.shown);
        // Close enough that the files keep one caption also when the odd word is left out.
        const StudioProject project = episodeOf({{"before", 0, 1}, {odd.text, 1, 1.4}, {"after", 1.4, 2.4}},
                                                {test::segmentOf(1, 0, 10)}, 3.0);
        model.setProject(project);
        model.setSelectedHookRank(1);

        model.setPlayheadSeconds(1.2);
        EXPECT_EQ(previewLine(model), line(odd.shown));
        EXPECT_EQ(editorLines(model), std::vector<std::string>{line(odd.shown)});

        const SpokenWords spoken = spokenWords(project.words, project.cameraSegments);
        const std::vector<CaptionCue> cues = buildCaptionCues(spoken.words);
        const std::vector<std::string> srt = linesOf(buildSubRip(cues));
        ASSERT_EQ(srt.size(), 4u);
        EXPECT_EQ(srt[2], line(odd.srt.empty() ? odd.shown : odd.srt));
        const std::vector<std::string> vtt = linesOf(buildWebVtt(cues));
        ASSERT_EQ(vtt.size(), 4u);
        EXPECT_EQ(vtt[3], "<v Speaker A>" + line(odd.vtt.empty() ? odd.shown : odd.vtt) + "</v>");
        EXPECT_EQ(buildTranscriptText(spoken.words), "[00:00:00] Speaker A: " + line(odd.shown) + "\n");

        const std::string ass = buildAssCaptionDocument(clipCaptionPhrases(project.words, project.cameraSegments, 0, 3));
        EXPECT_EQ(firstDialogueText(ass), line(odd.ass.empty() ? odd.shown : odd.ass));
    }
}

TEST(CaptionWordsEverywhere, AHighlightWithASpeakerChangeHasTheSamePhrasesEverywhere)
{
    // Seven words while camera 1 is shown (0-6 s), then a word that starts before the cut but is
    // said mostly after it, and six more on camera 2.
    std::vector<TranscriptWord> words;
    for (int k = 0; k < 7; ++k) words.push_back({"w" + std::to_string(k), 0.8 * k, 0.8 * k + 0.7});
    words.push_back({"across", 5.7, 6.5});
    for (int k = 0; k < 6; ++k) words.push_back({"v" + std::to_string(k), 6.6 + 0.8 * k, 7.3 + 0.8 * k});
    const StudioProject project = episodeOf(words, {test::segmentOf(1, 0, 6), test::segmentOf(2, 6, 20)}, 12.0);
    const std::vector<std::string> phrases{"w0 w1 w2 w3 w4", "w5 w6", "across v0 v1 v2 v3", "v4 v5"};

    test::UiStudio studio;
    StudioViewModel& model = studio.model;
    model.setProject(project);
    model.setSelectedHookRank(1);
    std::vector<std::string> previewed;
    for (const TranscriptWord& word : words) {
        model.setPlayheadSeconds((word.start + word.end) / 2.0);
        const std::string shown = previewLine(model);
        if (previewed.empty() || previewed.back() != shown) previewed.push_back(shown);
    }
    EXPECT_EQ(previewed, phrases);
    EXPECT_EQ(editorLines(model), phrases);
    EXPECT_EQ(burnedInPhrases(project, 12.0), phrases);
}

} // namespace
} // namespace orvane
