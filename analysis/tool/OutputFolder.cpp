/*
 * Manages one run's output folder. claim creates the folder if needed and takes its lock without
 * waiting. The run then writes the clean track under a hidden partial name, and commit writes the
 * plan under another partial name before renaming both into place. Unless commit succeeded, the
 * destructor deletes the partial track, releases the lock and removes the folder if this run
 * created it and it is empty. The calls must come in this order: claim, write to
 * pendingCleanWavPath, then commit.
 */
#include "OutputFolder.h"

#include "ExitCodes.h"
#include "FolderLock.h"
#include "PlanWriter.h"
#include "WriteFileAtomically.h"

#include <cstring>
#include <filesystem>
#include <variant>

namespace orvane::tessaly {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPendingCleanName = ".clean.wav.partial";
constexpr const char* kCleanName = "clean.wav";
constexpr const char* kPlanName = "plan.json";

StudioError outputError(const std::string& message) { return {kErrorDomain, kExitOutput, message}; }

// Locks the folder for this run without waiting.
Result<FolderLock> lockFolder(const std::string& dir)
{
    auto taken = FolderLock::take(dir);
    // On success the variant holds the lock. Otherwise it holds a Refusal, which is turned into a
    // message below.
    if (auto* lock = std::get_if<FolderLock>(&taken)) return std::move(*lock);
    const FolderLock::Refusal refusal = std::get<FolderLock::Refusal>(taken);
    switch (refusal.kind) {
    case FolderLock::Refusal::Kind::CannotOpen:
        return outputError("cannot write into " + dir + ": " + std::strerror(refusal.error));
    case FolderLock::Refusal::Kind::InUse:
        return outputError("output folder " + dir + " is in use by another analysis");
    // CannotLock falls through to the messages below, which add the system error when there is
    // one.
    case FolderLock::Refusal::Kind::CannotLock:
        break;
    }
    if (refusal.error == 0) return outputError("cannot lock output folder " + dir);
    return outputError("cannot lock output folder " + dir + ": " + std::strerror(refusal.error));
}

} // namespace

OutputFolder::OutputFolder(std::string dir, bool created, FolderLock lock)
    : dir_(std::move(dir)), created_(created), lock_(std::move(lock))
{
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : dir_(std::move(other.dir_)), created_(other.created_), lock_(std::move(other.lock_)), committed_(other.committed_)
{
    // Emptying the moved-from lock makes that object's destructor return at once. It then neither
    // deletes the partial track nor removes the folder the new owner now holds.
    other.lock_.reset();
}

Result<OutputFolder> OutputFolder::claim(const std::string& dir)
{
    std::error_code error;
    // Whether the folder existed is noted before it is created, so a failed lock removes only a
    // folder this call made.
    const bool existed = fs::exists(dir, error);
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir))
        return outputError("cannot create output folder " + dir + ": " + (error ? error.message() : "not a folder"));
    auto lock = lockFolder(dir);
    if (!lock) {
        // fs::remove takes a folder only when it is empty, which a folder just created is.
        if (!existed) fs::remove(dir, error);
        return lock.error();
    }
    return OutputFolder(dir, !existed, std::move(lock).value());
}

OutputFolder::~OutputFolder()
{
    if (!lock_) return;
    std::error_code ignored;
    if (!committed_) {
        // Only the partial track goes. An existing plan.json and clean.wav from an earlier run are
        // left as they were.
        fs::remove(pendingCleanWavPath(), ignored);
    }
    lock_.reset();
    // A failed run leaves no trace in a folder it made; fs::remove only takes an empty folder.
    if (!committed_ && created_) fs::remove(dir_, ignored);
}

std::string OutputFolder::path(const char* name) const { return (fs::path(dir_) / name).string(); }

std::string OutputFolder::cleanWavPath() const
{
    std::error_code error;
    const auto absolute = fs::absolute(path(kCleanName), error);
    // The plan names the track by its absolute, normalized path, falling back to the relative one
    // on error.
    return error ? path(kCleanName) : absolute.lexically_normal().string();
}

std::string OutputFolder::pendingCleanWavPath() const { return path(kPendingCleanName); }

Status OutputFolder::commit(const nlohmann::ordered_json& plan)
{
    // The plan is written in full under a partial name first, so a failed write leaves the old
    // pair untouched.
    const std::string pendingPlan = path(".plan.json.partial");
    if (const Status written = writeDocument(plan, pendingPlan); !written) return written;
    std::error_code error;
    // A missing plan.json is not an error for fs::remove. Each later step runs only when the one
    // before it succeeded, so a failed track rename leaves no plan but still the old clean.wav.
    fs::remove(path(kPlanName), error);
    if (!error) fs::rename(pendingCleanWavPath(), path(kCleanName), error);
    if (!error) fs::rename(pendingPlan, path(kPlanName), error);
    if (error) {
        std::error_code ignored;
        // The partial track stays behind here; the destructor removes it, because committed_ is
        // still false.
        fs::remove(pendingPlan, ignored);
        return outputError("cannot write the results into " + dir_ + ": " + error.message());
    }
    syncFolder(dir_);
    // committed_ is set only after every rename has succeeded, so the destructor then leaves the
    // folder and its files alone.
    committed_ = true;
    return Done{};
}

} // namespace orvane::tessaly
