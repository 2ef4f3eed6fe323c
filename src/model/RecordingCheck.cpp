/*
 * Fingerprints a recording on disk and later compares a fresh fingerprint with the stored one.
 * stampRecording joins the file stamp with fileEndsDigest, which hashes a head span and a tail
 * span through crcOfSpan. checkRecording stamps the path again and compares the two stamps field
 * by field.
 */
#include "RecordingCheck.h"

#include "AtomicFile.h"
#include "FileKind.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace orvane {
namespace {

constexpr std::int64_t kDigestSpanBytes = 1 << 20;

// CRC-32 of `length` bytes from `offset`; absent when they cannot all be read.
std::optional<unsigned long> crcOfSpan(std::ifstream& in, std::int64_t offset, std::int64_t length)
{
    std::vector<char> bytes(static_cast<std::size_t>(length));
    in.seekg(offset);
    if (!in.read(bytes.data(), length)) return std::nullopt;
    // The inner crc32 call supplies zlib's starting value, so each span is hashed on its own.
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length));
}

} // namespace

std::optional<std::string> fileEndsDigest(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file, error));
    if (error) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::int64_t headLength = std::min(size, kDigestSpanBytes);
    // Starting the tail no earlier than the end of the head keeps the spans apart: 3 MiB hashes
    // 0–1 and 2–3 MiB, 1.5 MiB hashes 0–1 and 1–1.5 MiB, and under 1 MiB the whole file is head
    // with an empty tail.
    const std::int64_t tailStart = std::max(headLength, size - kDigestSpanBytes);
    const auto head = crcOfSpan(in, 0, headLength);
    const auto tail = crcOfSpan(in, tailStart, size - tailStart);
    if (!head || !tail) return std::nullopt;
    char text[17] = {};
    // Two eight-digit hex values fill exactly 16 characters, plus the terminator.
    std::snprintf(text, sizeof text, "%08lx%08lx", *head, *tail);
    return std::string(text);
}

std::optional<RecordingStamp> stampRecording(const std::filesystem::path& recording)
{
    const auto stamp = fileStamp(recording);
    if (!stamp) return std::nullopt;
    return RecordingStamp{recording, stamp->sizeBytes, stamp->modifiedNs, stamp->inode, fileEndsDigest(recording)};
}

RecordingState checkRecording(const RecordingStamp& analysed)
{
    const auto now = stampRecording(analysed.path);
    if (!now) return RecordingState::missing;
    if (notAPlainFile(analysed.path)) return RecordingState::notAFile;
    // A field missing from the stored stamp is not held against the file, but one present there
    // and absent now counts as a change.
    const auto sameWhereKnown = [](const auto& was, const auto& is) { return !was || was == is; };
    const bool same = now->sizeBytes == analysed.sizeBytes && now->modifiedNs == analysed.modifiedNs &&
                      sameWhereKnown(analysed.inode, now->inode) &&
                      sameWhereKnown(analysed.endsDigest, now->endsDigest);
    return same ? RecordingState::matches : RecordingState::changed;
}

} // namespace orvane
