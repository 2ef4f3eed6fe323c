/*
 * Makes, and later removes, the private temporary folder the speech recogniser reads its model
 * through. create makes a uniquely named folder under TMPDIR (when that path is plain and is a
 * folder) or /tmp, and links the acoustic model folder and the language model into it. It returns
 * the object owning the folder; the dictionary path names a file in it that is written elsewhere.
 * The destructor deletes the folder, and a move clears the source's path so only one object
 * deletes it.
 */
#include "RecogniserFiles.h"

#include "ExitCodes.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace orvane::tessaly {

namespace fs = std::filesystem;

namespace {

// Only letters, digits and a few marks: nothing the recogniser's parser would read as its own.
bool plainPath(const std::string& path)
{
    for (const char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("/._-", c) == nullptr) return false;
    // An empty path fails too, even though the loop let it through.
    return !path.empty();
}

std::string temporaryBase()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && plainPath(dir) && fs::is_directory(dir) ? dir : "/tmp";
}

} // namespace

RecogniserFiles::RecogniserFiles(std::string dir) : dir_(std::move(dir))
{
    const fs::path base(dir_);
    // All three paths are fixed here, before anything exists; only the first two are ever linked.
    linked_ = {(base / "acoustic").string(), (base / "language.lm.bin").string(), (base / "words.dict").string()};
}

RecogniserFiles::RecogniserFiles(RecogniserFiles&& other) noexcept
    : dir_(std::move(other.dir_)), linked_(std::move(other.linked_))
{
    // An empty path tells the moved-from destructor to leave the folder alone.
    other.dir_.clear();
}

RecogniserFiles::~RecogniserFiles()
{
    if (dir_.empty()) return;
    std::error_code ignored;
    fs::remove_all(dir_, ignored); // removes the links, never what they point to
}

std::string RecogniserFiles::dictionaryPath() const { return linked_.dictionary; }

Result<RecogniserFiles> RecogniserFiles::create(const SpeechModel& model)
{
    // mkdtemp replaces the six X's in place, so it needs the writable, NUL-terminated copy below.
    std::string pattern = temporaryBase() + "/tessaly-asr-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return StudioError{kErrorDomain, kExitAnalysis, "cannot make a temporary folder: " + std::string(std::strerror(errno))};
    // Owning the folder at once means an early return below still deletes it.
    RecogniserFiles files(buffer.data());
    std::error_code error;
    // A relative target would be read relative to the link's own folder, so targets are made
    // absolute; the language model is linked only when this link succeeded.
    fs::create_directory_symlink(fs::absolute(model.acousticModelDir, error), files.linked_.acousticModelDir, error);
    if (!error) fs::create_symlink(fs::absolute(model.languageModel, error), files.linked_.languageModel, error);
    if (error) return StudioError{kErrorDomain, kExitAnalysis, "cannot link the speech model: " + error.message()};
    return files;
}

} // namespace orvane::tessaly
