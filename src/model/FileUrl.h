#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// The absolute text of a file URL: "file://" + the absolute path, percent-encoded as UTF-8
// (file:///Volumes/My%20Show/ep%201.mp4). Every writer of a media reference uses this.
std::string fileUrlText(const std::filesystem::path& path);

// Percent-encodes every byte except the unreserved characters (A-Z a-z 0-9 - . _ ~), for query
// values such as a mail link's subject and body.
std::string percentEncodeQueryValue(const std::string& text);

} // namespace orvane
