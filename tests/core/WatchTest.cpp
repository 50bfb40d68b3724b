/*
 * Walks two tables of steps that change who is watching, and compares the counter after each one.
 * The first drives the registration types directly; the second goes through a Machine, whose
 * register file and bus acknowledge listener report to the count in its frame. Steps run in order
 * on shared objects, so an expected number is a running total: moving or removing a row changes
 * what the later rows should expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Machine.h"
#include "core/Watch.h"

// The watcher count is the number of registrations held: whatever happens to
// a registration (moved, replaced, released, destroyed), the count follows.
namespace corvalis {
namespace {

TEST(Watch, TheCountIsTheRegistrationsHeld) {
    // Declared before the registrations, so it is destroyed after them and is still there when
    // they let go of it.
    WatcherCount count;
    std::optional<Watch> a, b;
    Watched<int> pointer;
    int target = 0, other = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        int count;
    };
    // Holding is a state and does not add up: a second hold while held keeps the count at 1, and
    // one release then brings it to 0.
    const Step steps[] = {
        {"nothing yet", [] {}, 0},
        {"one made", [&] { a.emplace(&count); }, 1},
        {"one made without a count", [&] { b.emplace(nullptr); }, 1},
        {"the counted one moved into the other", [&] { *b = std::move(*a); }, 1},
        {"the moved-from one destroyed", [&] { a.reset(); }, 1},
        {"moved onto itself", [&] { *b = std::move(*b); }, 1},
        {"held again while held", [&] { b->hold(&count, true); }, 1},
        {"released", [&] { b->hold(&count, false); }, 0},
        {"released again", [&] { b->release(); }, 0},
        {"held and then destroyed",
         [&] {
             b->hold(&count, true);
             b.reset();
         },
         0},
        {"a pointer set", [&] { pointer.set(&target, &count); }, 1},
        {"set to another", [&] { pointer.set(&other, &count); }, 1},
        {"cleared", [&] { pointer.set(nullptr, &count); }, 0},
        {"set where nothing counts", [&] { pointer.set(&target, nullptr); }, 0},
        {"counted from now on", [&] { pointer.countIn(&count); }, 1},
        {"a second registration replaces it",
         [&] {
             // The pointer already accounts for one and emplace makes it two. The temporary raises
             // the count to three for a moment, then the assignment drops the registration held
             // before, which brings it back to two.
             a.emplace(&count);
             *a = Watch(&count);
         },
         2},
        {"replaced by an empty one", [&] { *a = Watch(); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(count.value(), step.count) << step.what;
    }
    // The last set came without a count, and countIn only started the counting, so the stored
    // pointer must be unchanged.
    EXPECT_EQ(pointer.get(), &target);
}

struct NoRegisterView : RegisterView {
    void RegisterChanged(Reg) override {}
    void LampChanged(Lamp) override {}
    void InPortChanged() override {}
    void OutPortChanged() override {}
};

struct Listener : BusackListener {
    void BusackChanged(bool) override {}
};

// What the register file and the machine hold for their watchers is counted
// in the machine's frame, whichever way it arrives, and a listener of the bus
// acknowledge counts unless it is the run control itself.
TEST(Watch, TheMachinesOwnWatchersCountInItsFrame) {
    auto owner = std::make_unique<Machine>();
    Machine& m = *owner;
    // This view and the listener are destroyed before the machine, so the steps must end with
    // neither attached: one row detaches the view, and the last puts the run control back.
    NoRegisterView view;
    Listener listener;
    struct Step {
        const char* what;
        std::function<void()> change;
        int count;
    };
    // With a null count the view and the request stay in force but are counted nowhere, so the
    // total is 0; handing the frame's counter back counts both again, 2.
    const Step steps[] = {
        {"a register view", [&] { m.regs.attachView(&view); }, 1},
        {"a request", [&] { m.regs.SetINTPending(true); }, 2},
        {"the register file counted nowhere", [&] { m.regs.countWatchersIn(nullptr); }, 0},
        {"and in the frame again", [&] { m.regs.countWatchersIn(m.frame.watcherCount()); }, 2},
        {"both gone",
         [&] {
             m.regs.attachView(nullptr);
             m.regs.SetINTPending(false);
         },
         0},
        {"another bus acknowledge listener", [&] { m.setBusackListener(&listener); }, 1},
        {"none at all", [&] { m.setBusackListener(nullptr); }, 0},
        {"the run control again", [&] { m.setBusackListener(&m.run); }, 0},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(m.frame.Watchers(), step.count) << step.what;
    }
}

}  // namespace
}  // namespace corvalis
