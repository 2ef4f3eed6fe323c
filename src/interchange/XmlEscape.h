#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Escapes &, <, > and the double quote for XML text and attribute values ("&" first, so the
// entities made by the later steps are not escaped again). Apostrophes, line breaks and non-ASCII
// text stay as they are. Bytes that cannot appear in an XML 1.0 document at all (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF and invalid UTF-8) are
// dropped, so a stray byte in a title or file name never makes a document that no editor opens.
std::string xmlEscape(std::string_view text);

// Length of the well-formed UTF-8 sequence at `at` when it encodes a character XML 1.0 allows,
// or 0 when the byte there must be dropped (then decoding resumes at the next byte). Other
// plain-text writers share it so every document drops the same bytes.
std::size_t xmlCharacterLength(std::string_view text, std::size_t at);

// The same, appended to `out`; the timeline writers build their documents with it.
void appendXmlEscaped(std::string& out, std::string_view text);

} // namespace orvane
