#pragma once

#include <filesystem>
#include <variant>

namespace orvane {

// An exclusive lock on a folder, held through a lock file inside it while the object lives. The
// analysis tool holds it for a run writing into the folder, and the studio takes it before removing
// the folder, so it never removes a folder another run still writes into. Taking it never waits.
class FolderLock {
public:
    static constexpr const char* kFileName = ".tessaly.lock";

    // Why the lock was not taken; `error` is the errno behind it (0 when there is none).
    struct Refusal {
        enum class Kind { InUse, CannotOpen, CannotLock } kind;
        int error = 0;
    };

    static std::variant<FolderLock, Refusal> take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    FolderLock(std::filesystem::path file, int descriptor);

    std::filesystem::path file_;
    int descriptor_ = -1;
};

} // namespace orvane
