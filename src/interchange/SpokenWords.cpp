/*
 * Gives each caption word a speaker's display name and optionally brackets or drops deleted words.
 * spokenWords gets the filtered words from captionWords, sorts them by start time, and numbers
 * each segment's speaker the first time one of their words is heard. It then walks the words
 * again, carrying the last known speaker over words that belong to no one. transcriptWithDeletions
 * works on that output, so the speaker names are already fixed when words are marked or removed.
 */
#include "SpokenWords.h"

#include "CaptionWords.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace orvane {

std::string speakerName(std::size_t index)
{
    std::string letters;
    // Bijective base 26, built from the last letter backwards: index 0 gives n = 1, so "A"; index
    // 25 gives n = 26, so "Z"; index 26 gives n = 27, so 'A' and then n = 1 adds another 'A',
    // making "AA".
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return "Speaker " + letters;
}

SpokenWords spokenWords(std::span<const TranscriptWord> words,
                        std::span<const CameraSwitchSegment> segments)
{
    CaptionWords caption = captionWords(words, segments);
    std::vector<CaptionWord>& said = caption.words;
    // A stable sort keeps words with equal starts in the order captionWords gave them, so a tie
    // never changes who is heard first.
    std::stable_sort(said.begin(), said.end(),
                     [](const CaptionWord& a, const CaptionWord& b) { return a.start < b.start; });

    // Speakers numbered as they are first heard; crosstalk and silence are nobody's turn.
    std::unordered_map<std::string, std::size_t> numbers;
    std::vector<std::optional<std::size_t>> speakers(said.size());
    for (std::size_t i = 0; i < said.size(); ++i) {
        if (!said[i].segment) continue;
        const CameraSwitchSegment& shown = segments[*said[i].segment];
        if (isNobodysTurn(shown)) continue;
        // The number is read before insertion, so a new speaker takes the next free number and a
        // repeat speaker keeps their first one.
        speakers[i] = numbers.try_emplace(shown.speaker, numbers.size()).first->second;
    }

    SpokenWords spoken;
    spoken.badTimes = caption.badTimes;
    spoken.words.reserve(said.size());
    // A word in nobody's turn goes on with the speaker before it; before anyone's turn, with the first
    // speaker heard, who is number 0.
    std::size_t speaker = 0;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < said.size(); ++i) {
        // Names are made only up to the highest number used so far, and name 0 always exists, so a
        // transcript with no speaker's turn still reads "Speaker A".
        speaker = speakers[i].value_or(speaker);
        while (names.size() <= speaker) names.push_back(speakerName(names.size()));
        spoken.words.push_back({std::move(said[i].text), said[i].start, said[i].end, names[speaker]});
    }
    return spoken;
}

std::vector<SpokenWord> transcriptWithDeletions(std::vector<SpokenWord> words, std::span<const SourceRange> deleted,
                                                DeletedWordsShown shown)
{
    std::vector<SpokenWord> kept;
    kept.reserve(words.size());
    for (SpokenWord& word : words) {
        if (!isDeletedWord(deleted, word.start, word.end)) {
            kept.push_back(std::move(word));
        } else if (shown == DeletedWordsShown::marked) {
            // A marked word keeps its times and speaker; only its text gains the brackets.
            word.text = "[" + word.text + "]";
            kept.push_back(std::move(word));
        }
    }
    return kept;
}

} // namespace orvane
