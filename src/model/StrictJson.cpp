/*
 * Implements the strict readers. Free functions check the type of one JSON value and convert it,
 * and Object reads the keys of an object by name on top of them, adding each key to the path it
 * reports. Every failure goes through failMissing or failWrongValue, which throw a JsonReadFailure
 * carrying a StudioError in the plan reader's domain, so reading stops at the first bad value.
 */
#include "StrictJson.h"

#include "PlanError.h"

#include <cmath>
#include <limits>

namespace orvane::strict_json {
namespace {

using Json = nlohmann::json;

// What was found instead, in words a user recognises.
std::string describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "text";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Numbers are quoted by value, which gives messages such as expected a whole number, found
    // 5.5.
    case Json::value_t::number_float: return value.dump();
    default: return "an unreadable value";
    }
}

[[noreturn]] void failWrongValue(const JsonPath& path, const std::string& what)
{
    throw JsonReadFailure{{kPlanErrorDomain, kPlanErrorWrongValue, path.text() + ": " + what}};
}

} // namespace

void failMissing(const JsonPath& path)
{
    throw JsonReadFailure{
        {kPlanErrorDomain, kPlanErrorMissingValue, path.text() + ": required value is missing"}};
}

void failExpected(const JsonPath& path, std::string_view expected, const Json& found)
{
    failWrongValue(path, "expected " + std::string(expected) + ", found " + describe(found));
}

double number(const Json& value, const JsonPath& path)
{
    // The parser has already refused numbers beyond the range of a double.
    if (!value.is_number()) failExpected(path, "a number", value);
    return value.get<double>();
}

std::int64_t integer(const Json& value, const JsonPath& path)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // 2 to the 63rd is exact as a double and is the first value past the signed 64-bit range. The
    // int64 maximum itself rounds to this value as a double, so it could not serve as the bound.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    switch (value.type()) {
    case Json::value_t::number_integer: return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto unsignedValue = value.get<std::uint64_t>();
        // Values from 9223372036854775808 upward are refused.
        if (unsignedValue > static_cast<std::uint64_t>(kMax))
            failExpected(path, "a whole number that fits in 64 bits", value);
        return static_cast<std::int64_t>(unsignedValue);
    }
    case Json::value_t::number_float: {
        const double floatValue = value.get<double>();
        // NaN fails this test as well, since it never equals itself; infinities pass it and are
        // caught by the range check below.
        if (std::trunc(floatValue) != floatValue)
            failExpected(path, "a whole number", value);
        // The negated form keeps the range half-open, [-2^63, 2^63) with NaN outside it: -2^63
        // converts exactly, while 1e30 is a whole number but too large.
        if (!(floatValue >= -kTwoTo63 && floatValue < kTwoTo63))
            failExpected(path, "a whole number that fits in 64 bits", value);
        return static_cast<std::int64_t>(floatValue);
    }
    // failExpected never returns, so no value is needed after the switch.
    default: failExpected(path, "a whole number", value);
    }
}

std::string text(const Json& value, const JsonPath& path)
{
    if (!value.is_string()) failExpected(path, "text", value);
    return value.get<std::string>();
}

// Keeps references to the value and the path rather than copies, so both must outlive the Object.
// The type check here means every later key lookup runs on an object.
Object::Object(const Json& value, const JsonPath& path) : value_(value), path_(path)
{
    if (!value.is_object()) failExpected(path, "an object", value);
}

const Json* Object::find(std::string_view key) const
{
    const auto it = value_.find(key);
    if (it == value_.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json& Object::required(std::string_view key) const
{
    const Json* value = find(key);
    if (value == nullptr) failMissing(path_.key(key));
    return *value;
}

double Object::number(std::string_view key) const
{
    return strict_json::number(required(key), path_.key(key));
}

std::optional<double> Object::optionalNumber(std::string_view key) const
{
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    return strict_json::number(*value, path_.key(key));
}

std::int64_t Object::integer(std::string_view key) const
{
    return strict_json::integer(required(key), path_.key(key));
}

std::optional<std::int64_t> Object::optionalInteger(std::string_view key) const
{
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    return strict_json::integer(*value, path_.key(key));
}

std::string Object::text(std::string_view key) const
{
    return strict_json::text(required(key), path_.key(key));
}

std::optional<std::string> Object::optionalText(std::string_view key) const
{
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    return strict_json::text(*value, path_.key(key));
}

} // namespace orvane::strict_json
