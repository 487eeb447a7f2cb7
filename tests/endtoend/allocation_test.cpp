// The model allocates nothing on the heap while it simulates: every quarter of a whole game, from
// the input stage to the close, runs on the game state's fixed tables. Counted with a replaced
// global operator new, which this test program alone uses.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "endtoend/fixture_games.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The library's own nothrow forms would allocate without the count and be freed by the
// replacements below (the sort of a printed row takes its buffer so).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tlx {
namespace {

// Counts the allocations between one completed quarter and the next (the input stage, the model
// steps and the runner's checks); the model's run writes no settings, so only the model is counted.
class AllocationCounter : public RunObserver {
  public:
    void QuarterCompleted(const ModelState& model) override {
        const long now = g_allocations.load();
        if (last_ >= 0) perQuarter.push_back({model.gcurrentcycle, now - last_});
        last_ = g_allocations.load();
    }

    struct Count {
        int cycle;
        long allocations;
    };
    std::vector<Count> perQuarter;

  private:
    long last_ = -1;
};

TEST(AllocationTest, NoQuarterAllocatesOnTheHeapInEitherMode) {
    for (bool competitive : {false, true}) {
        endtoend::FixtureVariant setup;
        setup.economy = 7;
        setup.competitive = competitive;
        endtoend::FixtureGame game(test::ScratchDir("endtoend_alloc_" + setup.Name()), setup);
        AllocationCounter counter;
        auto gs = game.Run(endtoend::kLastCycle, &counter);
        ASSERT_TRUE(test::RunSucceeded(gs->model));
        ASSERT_EQ(counter.perQuarter.size(), size_t(endtoend::kLastCycle - 1));
        for (const auto& q : counter.perQuarter)
            EXPECT_EQ(q.allocations, 0) << setup.Name() << " cycle " << q.cycle;
    }
}

TEST(AllocationTest, TheCounterSeesAnAllocation) {
    const long before = g_allocations.load();
    auto* v = new std::vector<int>(100);
    EXPECT_GE(g_allocations.load() - before, 2);
    delete v;
}

}  // namespace
}  // namespace tlx
