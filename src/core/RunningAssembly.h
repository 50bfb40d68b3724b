#pragma once

#include <utility>

#include "core/FrameState.h"

namespace corvalis {

// The one hold on a machine's running assembly (FrameState::AssemblyRunning),
// taken for the length of an assembly and given back when it ends. Taken only
// while no assembly runs: a second hold, asked for while one is held, holds
// nothing. The owner is the assembly's own object, so that a source window can
// tell its own assembly from another window's.
class RunningAssembly {
public:
    RunningAssembly(FrameState& frame, const void* owner)
        : frame_(frame.assemblyRunning_ ? nullptr : &frame) {
        if (frame_) {
            frame_->assemblyRunning_ = true;
            frame_->assemblyOwner_ = owner;
        }
    }
    // The hold passes to the new object (the driver keeps the source window's
    // hold for the length of its passes); the old one holds nothing.
    RunningAssembly(RunningAssembly&& other) noexcept
        : frame_(std::exchange(other.frame_, nullptr)) {}
    RunningAssembly& operator=(RunningAssembly&&) = delete;
    RunningAssembly(const RunningAssembly&) = delete;
    RunningAssembly& operator=(const RunningAssembly&) = delete;
    ~RunningAssembly() {
        if (frame_) {
            frame_->assemblyRunning_ = false;
            frame_->assemblyOwner_ = nullptr;
        }
    }

    // Whether this object holds frame's running assembly.
    bool holds(const FrameState& frame) const { return frame_ == &frame; }

private:
    FrameState* frame_;
};

}  // namespace corvalis
