#pragma once

#include "FolderLock.h"
#include "Result.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orvane::tessaly {

// The output folder of one run: created if needed, locked for the run so a second analysis into
// it fails at once, and written as a pair (plan.json with its clean.wav) only at the end. A run
// that fails leaves an existing pair as it was, and removes the folder again when it made it.
class OutputFolder {
public:
    static Result<OutputFolder> claim(const std::string& dir);

    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&&) = delete;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();

    std::string cleanWavPath() const;        // where the plan says the track is
    std::string pendingCleanWavPath() const; // where the run writes it until commit()

    // Puts the new plan and clean track in place of the old pair: the old plan goes first, so a
    // stop halfway leaves no plan rather than one naming the wrong track.
    Status commit(const nlohmann::ordered_json& plan);

private:
    OutputFolder(std::string dir, bool created, FolderLock lock);
    std::string path(const char* name) const;

    std::string dir_;
    bool created_ = false;
    std::optional<FolderLock> lock_; // empty once moved from or released
    bool committed_ = false;
};

} // namespace orvane::tessaly
