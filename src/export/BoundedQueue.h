#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace orvane {

// Hands items from one pipeline stage to the next. The capacity bounds how many decoded frames are
// in flight, which is what keeps a 4K export's memory flat. A capacity of 0 makes every push a
// hand-over: the producer waits until the consumer has taken the item, so none waits in between.
template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

    // Blocks while full (or, for a hand-over, until the item is taken); false once the queue was
    // aborted (the item is dropped).
    bool push(T item)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [&] { return aborted_ || items_.size() < std::max<std::size_t>(capacity_, 1); });
        if (aborted_) {
            return false;
        }
        items_.push_back(std::move(item));
        const std::uint64_t ticket = ++pushed_;
        notEmpty_.notify_one();
        if (capacity_ == 0) {
            notFull_.wait(lock, [&] { return aborted_ || popped_ >= ticket; });
            return popped_ >= ticket;
        }
        return true;
    }

    // Blocks while empty; nothing once the producer finished and all items were taken, or on abort.
    std::optional<T> pop()
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [&] { return aborted_ || finished_ || !items_.empty(); });
        if (aborted_ || items_.empty()) {
            return std::nullopt;
        }
        T item = std::move(items_.front());
        items_.pop_front();
        ++popped_;
        notFull_.notify_all();
        return item;
    }

    // The producer has no more items.
    void finish()
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        notEmpty_.notify_all();
    }

    // Wakes both sides and drops what is queued; used when any stage fails.
    void abort()
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        items_.clear();
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<T> items_;
    std::size_t capacity_ = 1;
    std::uint64_t pushed_ = 0;
    std::uint64_t popped_ = 0;
    bool finished_ = false;
    bool aborted_ = false;
};

} // namespace orvane
