#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Where a value sits in a JSON document, as a chain of stack-held steps. It is turned into text
// (clips[3].start) only when an error is reported, so reading a large document builds no strings.
// Each step refers to its parent, which must outlive it.
class JsonPath {
public:
    JsonPath() = default;

    JsonPath key(std::string_view name) const { return JsonPath(this, name, 0, false); }
    JsonPath index(std::size_t position) const { return JsonPath(this, {}, position, true); }

    // "document" for the root; otherwise keys joined by dots, array positions (from 0) in brackets.
    std::string text() const;

private:
    JsonPath(const JsonPath* parent, std::string_view name, std::size_t position, bool isIndex)
        : parent_(parent), name_(name), position_(position), isIndex_(isIndex)
    {
    }

    const JsonPath* parent_ = nullptr;
    std::string_view name_;
    std::size_t position_ = 0;
    bool isIndex_ = false;
};

} // namespace orvane
