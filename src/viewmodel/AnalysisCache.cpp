/*
 * Keeps one folder per recording or episode under a root. Each folder is named from the
 * recording's stem plus 16 hex digits of a SHA-256 of a key. A folder counts as complete once it
 * holds the plan file. evict removes incomplete folders only after a grace period, then deletes
 * complete folders least recently used first until the total fits the limit. markUsed bumps a
 * folder's modification time, which serves as its last use. Every removal goes through
 * removeUnlessInUse, which skips a folder whose lock another run holds.
 */
#include "AnalysisCache.h"

#include "FolderLock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <variant>

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr qsizetype kReadableNameCharacters = 40;
constexpr qsizetype kHashCharacters = 16;

// The recording's name, kept to characters every file system takes, so a user can tell folders apart.
std::string readablePart(const fs::path& recording)
{
    std::string name;
    for (const char c : recording.stem().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        // The loop goes byte by byte: only the first 40 bytes are kept, and each other byte
        // becomes '_', so "My Show #3" gives "My_Show__3".
        if (static_cast<qsizetype>(name.size()) < kReadableNameCharacters) {
            name += plain ? c : '_';
        }
    }
    // An empty stem still yields a usable name.
    return name.empty() ? "recording" : name;
}

bool hasPlan(const fs::path& folder)
{
    std::error_code error;
    return fs::is_regular_file(folder / AnalysisCache::kPlanFileName, error);
}

std::uintmax_t sizeOf(const fs::path& folder)
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) {
            total += it->file_size(ignored);
        }
    }
    return total;
}

bool isKept(const fs::path& folder, const std::vector<fs::path>& keep)
{
    std::error_code error;
    return std::any_of(keep.begin(), keep.end(), [&](const fs::path& kept) {
        // equivalent fails when either path does not exist, so the lexically normalised paths are
        // compared as well.
        return fs::equivalent(folder, kept, error) || folder.lexically_normal() == kept.lexically_normal();
    });
}

// Removes the folder unless a run still writes into it (its lock is held): a second import of the
// same recording fails on the lock and must not take away the folder of the one that got it.
// `onlyWithoutPlan` keeps a folder that holds a plan, judged under the lock.
bool removeUnlessInUse(const fs::path& folder, bool onlyWithoutPlan)
{
    std::error_code ignored;
    // The first plan check avoids taking the lock. It is repeated under the lock, since a run may
    // have written the plan in between.
    if (!fs::is_directory(folder, ignored) || (onlyWithoutPlan && hasPlan(folder))) return false;
    const auto lock = FolderLock::take(folder);
    // Only an InUse refusal stops removal; any other outcome goes on to delete.
    if (const auto* refusal = std::get_if<FolderLock::Refusal>(&lock);
        refusal && refusal->kind == FolderLock::Refusal::Kind::InUse) {
        return false;
    }
    if (onlyWithoutPlan && hasPlan(folder)) return false;
    // remove_all reports failure as static_cast<uintmax_t>(-1).
    return fs::remove_all(folder, ignored) != static_cast<std::uintmax_t>(-1);
}

// "<readable name>-<hash of the key>".
fs::path folderNamed(const fs::path& root, const fs::path& recording, const std::string& key)
{
    // /a/Show 1.mov gives a folder named "Show_1-" followed by 16 hex digits of the key's hash.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().left(kHashCharacters);
    return root / (readablePart(recording) + "-" + hash.toStdString());
}

} // namespace

AnalysisCache::AnalysisCache(fs::path root, std::uint64_t limitBytes)
    : root_(std::move(root)), limitBytes_(limitBytes)
{
}

fs::path AnalysisCache::standardRoot()
{
    const QString cacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return fs::path(QFile::encodeName(cacheHome).toStdString()) / "Orvane" / "analysis";
}

fs::path AnalysisCache::folderFor(const fs::path& recording) const
{
    // Absolute and normalised, so relative or dotted paths to the same file produce the same key
    // and folder.
    const fs::path absolute = fs::absolute(recording).lexically_normal();
    return folderNamed(root_, absolute, absolute.string());
}

fs::path AnalysisCache::folderFor(const EpisodeFiles& files) const
{
    // One-file episodes share the recording's own folder. With several files the key covers all of
    // them, but the readable part still comes from the recording.
    if (!files.severalFiles()) return folderFor(files.recording);
    return folderNamed(root_, fs::absolute(files.recording).lexically_normal(), episodeFilesKey(files));
}

void AnalysisCache::markUsed(const fs::path& folder)
{
    std::error_code ignored;
    fs::last_write_time(folder, fs::file_time_type::clock::now(), ignored);
}

std::optional<fs::path> AnalysisCache::folderHolding(const fs::path& file) const
{
    // Accepts a file only directly inside a child of the root: root/F/plan gives root/F, and
    // deeper files give nullopt. A root with a trailing slash has no filename, so it is trimmed
    // first.
    const fs::path folder = file.lexically_normal().parent_path();
    fs::path root = root_.lexically_normal();
    if (!root.has_filename()) {
        root = root.parent_path();
    }
    if (folder.empty() || folder.parent_path() != root) {
        return std::nullopt;
    }
    return folder;
}

void AnalysisCache::discardIfIncomplete(const fs::path& folder)
{
    removeUnlessInUse(folder, true);
}

void AnalysisCache::discard(const fs::path& folder)
{
    removeUnlessInUse(folder, false);
}

std::uint64_t AnalysisCache::usedBytes() const
{
    std::uint64_t total = 0;
    std::error_code error;
    // Counts only directories directly under the root; loose files there are not included.
    for (const auto& item : fs::directory_iterator(root_, error)) {
        std::error_code ignored;
        if (item.is_directory(ignored)) total += sizeOf(item.path());
    }
    return total;
}

void AnalysisCache::clear(const std::vector<fs::path>& keep) const
{
    std::error_code error;
    // Folders are collected first and removed afterwards, so the directory is not changed while it
    // is being iterated.
    std::vector<fs::path> doomed;
    for (const auto& item : fs::directory_iterator(root_, error)) {
        std::error_code ignored;
        if (item.is_directory(ignored) && !isKept(item.path(), keep)) doomed.push_back(item.path());
    }
    for (const auto& folder : doomed) discard(folder);
}

// Removes directories in the given folder whose names match the pattern below, skipping symlinks.
// It returns how many matched, not how many were actually removed.
int AnalysisCache::removeEarlierTemporaryFolders(const fs::path& temporaryFolder)
{
    // The name those studios gave them: "tessaly-" and an upper-case UUID.
    static const QRegularExpression earlierName(
        QStringLiteral("^tessaly-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    std::vector<fs::path> doomed;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(temporaryFolder, error)) {
        std::error_code ignored;
        if (item.is_directory(ignored) && !item.is_symlink(ignored) &&
            earlierName.match(QFile::decodeName(item.path().filename().c_str())).hasMatch())
            doomed.push_back(item.path());
    }
    for (const auto& folder : doomed) discard(folder);
    return static_cast<int>(doomed.size());
}

void AnalysisCache::evict(const std::vector<fs::path>& keep) const
{
    struct Entry {
        fs::path folder;
        fs::file_time_type lastUse;
        std::uintmax_t bytes = 0;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    // Incomplete folders last touched before this point are treated as abandoned.
    const auto graceStart = fs::file_time_type::clock::now() - std::chrono::hours(kIncompleteGraceHours);
    std::error_code error;
    for (const auto& item : fs::directory_iterator(root_, error)) {
        std::error_code ignored;
        if (!item.is_directory(ignored)) {
            continue;
        }
        // Kept folders count toward the total but are never removed, so they can keep the cache
        // over its limit.
        if (isKept(item.path(), keep)) {
            total += sizeOf(item.path());
            continue;
        }
        const auto lastUse = item.last_write_time(ignored);
        // Incomplete folders never count toward the total; an old one is removed only if it still
        // has no plan under the lock.
        if (!hasPlan(item.path())) {
            if (lastUse < graceStart) {
                removeUnlessInUse(item.path(), true);
            }
            continue;
        }
        const std::uintmax_t bytes = sizeOf(item.path());
        total += bytes;
        entries.push_back({item.path(), lastUse, bytes});
    }
    // Oldest last use first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    for (const Entry& entry : entries) {
        if (total <= limitBytes_) {
            break;
        }
        // A folder still in use is skipped without lowering the total. For example, with a limit
        // of 1 GB and 1.5 GB used, if the oldest 300 MB folder is busy and the next 600 MB one is
        // removed, 0.9 GB remain and the loop stops.
        if (removeUnlessInUse(entry.folder, false)) {
            total -= entry.bytes;
        }
    }
}

} // namespace orvane
