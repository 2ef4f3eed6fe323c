#pragma once

#include "ProjectDocument.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace orvane {

// Errors from reading a project file (domain "Project"); faults inside the embedded analysis plan
// keep the plan reader's domain, with the path starting at "plan".
inline constexpr const char* kProjectErrorDomain = "Project";

enum ProjectErrorCode : std::int64_t {
    kProjectErrorNewerVersion = 10, // written by a newer studio
    kProjectErrorOutsideEpisode = 11, // an edit outside the episode or not a finite time
};

// Reads a project file strictly: not JSON, a missing or mistyped field, an unknown version or an
// edit outside the episode fails the whole read with a message naming the field, for example
// "edits.highlights[2].end: 7300.0 is past the end of the episode (7200.0)".
Result<ProjectDocument> readProjectDocument(std::string_view bytes);

// The document as text. The same document always gives the same bytes, so saving what was read
// changes nothing. Never writes a non-finite number (the reader would refuse it).
std::string writeProjectDocument(const ProjectDocument& document);

} // namespace orvane
