#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

/** Times the work, then the floor (the least that any code could do for the same job), and reports the floor's time
    as "floor_ns" and the ratio of the two as "x_floor".
*/
template <typename Work, typename Floor>
void measureAgainstFloor(benchmark::State& state, Work&& work, Floor&& floor)
{
    using Clock = std::chrono::steady_clock;
    const auto nanosSince = [](Clock::time_point start)
    { return std::chrono::duration<double, std::nano>(Clock::now() - start).count(); };

    const auto workStart = Clock::now();
    for (auto _ : state)
    {
        work();
        benchmark::ClobberMemory();
    }
    const double workNanos = nanosSince(workStart);

    const auto floorStart = Clock::now();
    for (auto i = state.iterations(); i > 0; --i)
    {
        floor();
        benchmark::ClobberMemory();
    }
    const double floorNanos = nanosSince(floorStart);

    state.counters["floor_ns"] = floorNanos / (double) state.iterations();
    state.counters["x_floor"] = workNanos / floorNanos;
}
