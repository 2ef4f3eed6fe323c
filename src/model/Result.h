#pragma once

#include "StudioError.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace orvane {

// Either a value or a StudioError; the error path never throws.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(StudioError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const StudioError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, StudioError> state_;
};

// The value-less form, for operations that only succeed or fail.
struct Done {};
using Status = Result<Done>;

} // namespace orvane
