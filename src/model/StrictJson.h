#pragma once

#include "JsonPath.h"
#include "StudioError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Strict reading of JSON values for the analysis document and its records. A value of the wrong
// type is an error even where a default exists; a key holding null counts as absent. These
// functions throw JsonReadFailure, which never leaves the model: the public readers catch it at
// their boundary and hand back a StudioError, so a failed read leaves no partial result.
namespace orvane::strict_json {

struct JsonReadFailure {
    StudioError error;
};

[[noreturn]] void failMissing(const JsonPath& path);
// "<path>: expected <expected>, found <what value is>".
[[noreturn]] void failExpected(const JsonPath& path, std::string_view expected, const nlohmann::json& found);

double number(const nlohmann::json& value, const JsonPath& path);
// A JSON number holding a whole value that fits a signed 64-bit integer: 5 and 5.0 are read,
// 5.5, 1e30 and "5" are not.
std::int64_t integer(const nlohmann::json& value, const JsonPath& path);
std::string text(const nlohmann::json& value, const JsonPath& path);

// One JSON object whose keys are read by name.
class Object {
public:
    Object(const nlohmann::json& value, const JsonPath& path);

    const JsonPath& path() const { return path_; }

    // The value under `key`, or nullptr when the key is absent or null.
    const nlohmann::json* find(std::string_view key) const;
    // The value under `key`; an error when absent or null.
    const nlohmann::json& required(std::string_view key) const;

    double number(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::string text(std::string_view key) const;
    std::optional<std::string> optionalText(std::string_view key) const;

private:
    const nlohmann::json& value_;
    const JsonPath& path_;
};

// Reads every element of a JSON array with `readElement(element, elementPath)`.
template <typename T, typename ReadElement>
std::vector<T> array(const nlohmann::json& value, const JsonPath& path, ReadElement readElement)
{
    if (!value.is_array()) failExpected(path, "an array", value);
    std::vector<T> out;
    out.reserve(value.size());
    std::size_t position = 0;
    for (const nlohmann::json& element : value) {
        const JsonPath elementPath = path.index(position++);
        out.push_back(readElement(element, elementPath));
    }
    return out;
}

} // namespace orvane::strict_json
