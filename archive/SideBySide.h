#pragma once
// Independent pieces of one long job, run on threads side by side.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace brivna {

// Calls `piece(i)` once for every i below `count`, on as many threads as the
// machine runs at once (no more than there are pieces), and returns when
// every piece is done. The pieces must write nothing they share.
template <typename Piece>
void RunSideBySide(size_t count, const Piece& piece)
{
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            piece(i);
    };
    std::vector<std::thread> threads(std::min<size_t>(count, std::thread::hardware_concurrency()));
    for (std::thread& thread : threads)
        thread = std::thread(work);
    if (threads.empty())
        work();
    for (std::thread& thread : threads)
        thread.join();
}

// What work on another thread gives, `tick` called every 40 ms meanwhile
// (a window kept painted).
template <typename Result>
Result AwaitTicking(std::future<Result>& work, const std::function<void()>& tick)
{
    constexpr std::chrono::milliseconds TickEvery(40);
    while (tick && work.wait_for(TickEvery) != std::future_status::ready)
        tick();
    return work.get();
}

}  // namespace brivna
