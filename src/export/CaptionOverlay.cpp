/*
 * Writes a clip's captions as an ASS document to a temporary file, builds the filter graph text
 * that burns them in, and asks fontconfig which family will render them. write creates a uniquely
 * named file, registers it with UnfinishedFiles, then writes the document. The move operations and
 * the destructor remove and unregister the file, so one overlay at a time owns the path.
 * filterGraphValue escapes that path for the graph.
 */
#include "CaptionOverlay.h"

#include "AssCaptionDocument.h"
#include "UnfinishedFiles.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace orvane {
namespace {

// Lets unique_ptr destroy fontconfig patterns on every return path.
struct FcPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

// The family fontconfig (and so libass) picks for bold captions.
std::string matchedFamily(const std::string& family)
{
    FcPatternPtr wanted(FcPatternCreate());
    if (!wanted) {
        return {};
    }
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The bold weight is part of the request. Configuration and default substitutions run before
    // matching, as fontconfig's matching expects.
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr match(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* matched = nullptr;
    // An empty family means fontconfig offered no match.
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch || matched == nullptr) {
        return {};
    }
    // The string is copied before `match`, which owns the characters, is destroyed.
    return reinterpret_cast<const char*>(matched);
}

} // namespace

bool captionFontInstalled(const std::string& family)
{
    // Counts as installed only when fontconfig's choice is the asked family itself, compared
    // ignoring case; an empty family never counts.
    return !family.empty() && FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(matchedFamily(family).c_str()),
                                                 reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
}

std::string captionFontFamilyInUse(const std::string& family)
{
    const std::string matched = matchedFamily(family);
    static std::mutex guard;
    // Shared by every call, and guarded by the mutex when exports run on several threads.
    static std::set<std::string> warned;
    if (!captionFontInstalled(family)) {
        const std::lock_guard lock(guard);
        // insert reports a new family only once, so each family warns once per process.
        if (warned.insert(family).second) {
            std::fprintf(stderr, "Caption font %s is not installed; captions use %s instead.\n", family.c_str(),
                         matched.empty() ? "the default font" : matched.c_str());
        }
    }
    return matched;
}

std::string filterGraphValue(const std::string& value)
{
    // First the option parser's escaping, then one quoted token for the graph parser.
    std::string option;
    for (const char c : value) {
        // For a:b'c the option text is a\:b\'c, and the quoted token is 'a\:b\'\''c'.
        if (c == '\\' || c == '\'' || c == ':') {
            option += '\\';
        }
        option += c;
    }
    std::string quoted = "'";
    for (const char c : option) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

Result<CaptionOverlay> CaptionOverlay::write(const std::vector<CaptionPhraseTiming>& phrases, const CaptionLook& look,
                                             bool faceFramed)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return StudioError{"Tessaly", 2, "No temporary folder for the captions: " + error.message()};
    }
    std::string pattern = (folder / "orvane-captions-XXXXXX.ass").string();
    // mkstemps fills in the XXXXXX; the suffix length 4 keeps ".ass" at the end.
    const int descriptor = mkstemps(pattern.data(), 4);
    if (descriptor < 0) {
        return StudioError{"Tessaly", 2, "Cannot write the captions in " + folder.string()};
    }
    // Only the unique name is needed; the file is reopened by path below.
    close(descriptor);
    UnfinishedFiles::add(pattern);
    // From here the overlay owns the path, so the error return below also removes and unregisters
    // the file.
    CaptionOverlay overlay{std::filesystem::path(pattern)};
    // Called for its warning; the family it returns is not used here.
    captionFontFamilyInUse(look.fontFamily);
    std::ofstream out(overlay.path_, std::ios::binary | std::ios::trunc);
    out << buildAssCaptionDocument(phrases, look, faceFramed);
    out.close();
    // Checked after close so that a failed final flush also counts as a write failure.
    if (!out) {
        return StudioError{"Tessaly", 2, "Cannot write the captions to " + overlay.path_.string()};
    }
    return overlay;
}

// The source is left with an empty path, so its destructor removes nothing.
CaptionOverlay::CaptionOverlay(CaptionOverlay&& other) noexcept : path_(std::exchange(other.path_, {})) {}

CaptionOverlay& CaptionOverlay::operator=(CaptionOverlay&& other) noexcept
{
    // Self-move is skipped; otherwise the file this overlay owned is removed before it takes the
    // other's.
    if (this != &other) {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove(path_, ignored);
            UnfinishedFiles::forget(path_);
        }
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

CaptionOverlay::~CaptionOverlay()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        UnfinishedFiles::forget(path_);
    }
}

std::string CaptionOverlay::filterDescription() const
{
    // The filter draws the document, then yuv420p is set as the output pixel format.
    return "[in]ass=filename=" + filterGraphValue(path_.string()) + ",format=yuv420p[out]";
}

} // namespace orvane
