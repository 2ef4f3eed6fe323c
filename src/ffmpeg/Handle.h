#pragma once

#include <memory>

namespace orvane {

// One owner for an object of a C library: `Handle<ps_decoder_t, freeDecoder>` calls freeDecoder(ptr)
// once, when the handle goes away holding an object. The free function's result, if any, is ignored.
template <auto release>
struct CallRelease {
    template <typename T>
    void operator()(T* object) const
    {
        release(object);
    }
};

template <typename T, auto release>
using Handle = std::unique_ptr<T, CallRelease<release>>;

} // namespace orvane
