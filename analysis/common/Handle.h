#pragma once

#include <memory>

namespace orvane::tessaly {

// One owner for an object of a C library: `Handle<ps_decoder_t, freeDecoder>` calls freeDecoder(ptr) once.
template <auto FreeFunction>
struct CallFree {
    template <typename T>
    void operator()(T* pointer) const { FreeFunction(pointer); }
};

template <typename T, auto FreeFunction>
using Handle = std::unique_ptr<T, CallFree<FreeFunction>>;

} // namespace orvane::tessaly
