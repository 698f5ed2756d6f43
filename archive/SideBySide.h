#pragma once
// Independent pieces of one long job, run on threads side by side.

#include <algorithm>
#include <atomic>
#include <cstddef>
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

}  // namespace brivna
