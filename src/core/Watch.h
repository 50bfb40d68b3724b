#pragma once

#include <utility>

namespace corvalis {

// How many watchers a machine has: things outside the processor and RAM that
// a clock phase must serve (see FrameState::Watchers). Nobody writes it: each
// watcher holds a Watch while it watches, and the count is the number of
// Watches held.
class WatcherCount {
public:
    WatcherCount() = default;
    WatcherCount(const WatcherCount&) = delete;
    WatcherCount& operator=(const WatcherCount&) = delete;

    int value() const { return count_; }

private:
    friend class Watch;
    int count_ = 0;
};

// One watcher's registration: counted in its WatcherCount from when it is
// made until it is released, replaced or destroyed. An empty Watch (made
// without a count, or moved from) counts nowhere.
class Watch {
public:
    Watch() = default;
    explicit Watch(WatcherCount* count) : count_(count) {
        if (count_) ++count_->count_;
    }
    Watch(Watch&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
    Watch& operator=(Watch&& other) noexcept {
        if (this != &other) {
            release();
            count_ = std::exchange(other.count_, nullptr);
        }
        return *this;
    }
    ~Watch() { release(); }

    bool held() const { return count_ != nullptr; }
    void release() {
        if (count_) --std::exchange(count_, nullptr)->count_;
    }
    // Held in count while watching is true, released otherwise; a Watch
    // already in the wanted state is left as it is.
    void hold(WatcherCount* count, bool watching) {
        if (watching != held()) *this = Watch(watching ? count : nullptr);
    }

private:
    WatcherCount* count_ = nullptr;
};

// A pointer to something a clock phase reaches, with its Watch: counted
// exactly while the pointer is set, so setting one cannot leave it uncounted.
template <class T>
class Watched {
public:
    T* get() const { return ptr_; }
    void set(T* ptr, WatcherCount* count) {
        ptr_ = ptr;
        watch_.hold(count, ptr != nullptr);
    }
    // Counted in count from now on, while the pointer is set.
    void countIn(WatcherCount* count) { watch_ = Watch(ptr_ ? count : nullptr); }

private:
    T* ptr_ = nullptr;
    Watch watch_;
};

// One watcher's reasons to watch, as bits, with its Watch: held in the count
// while any reason is set. The reasons change only through set, which
// registers the watcher again, so no change can leave it counted wrongly.
class WatchReasons {
public:
    explicit WatchReasons(WatcherCount* count) : count_(count) {}

    unsigned get() const { return reasons_; }
    bool has(unsigned reasons) const { return (reasons_ & reasons) != 0; }
    // Sets the reasons given (on) or clears them.
    void set(unsigned reasons, bool on) {
        reasons_ = on ? reasons_ | reasons : reasons_ & ~reasons;
        watch_.hold(count_, reasons_ != 0);
    }

private:
    unsigned reasons_ = 0;
    WatcherCount* count_;
    Watch watch_;
};

}  // namespace corvalis
