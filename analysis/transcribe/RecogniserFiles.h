#pragma once

#include "Result.h"
#include "SpeechModel.h"

#include <string>

namespace orvane::tessaly {

// The recogniser's option parser expands "$(NAME)" in every path it is given, so a folder or a
// video named with one would send it looking elsewhere. It is only ever given paths inside a
// private temporary folder of plain characters: links to the model's files and the trimmed
// dictionary written there. The folder goes with this object.
class RecogniserFiles {
public:
    static Result<RecogniserFiles> create(const SpeechModel& model);

    RecogniserFiles(RecogniserFiles&& other) noexcept;
    RecogniserFiles& operator=(RecogniserFiles&&) = delete;
    RecogniserFiles(const RecogniserFiles&) = delete;
    RecogniserFiles& operator=(const RecogniserFiles&) = delete;
    ~RecogniserFiles();

    // The model as the recogniser should see it: every path inside the private folder.
    const SpeechModel& model() const { return linked_; }
    std::string dictionaryPath() const;

private:
    explicit RecogniserFiles(std::string dir);

    std::string dir_;
    SpeechModel linked_;
};

} // namespace orvane::tessaly
