#pragma once

#include <string>

namespace orvane {

inline constexpr const char* kSupportAddress = "support@orvane.app";
inline constexpr const char* kSupportSubject = "Orvane Mac Support Note";

// mailto:<support address>?subject=<subject>&body=<note>, both values percent-encoded so that no
// character of the note can end or alter the link.
std::string supportMailLink(const std::string& note);

} // namespace orvane
