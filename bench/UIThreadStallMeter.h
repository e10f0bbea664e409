#pragma once
// The longest stretches the UI thread spends without turning its event loop,
// for the benchmarks of UI work: a precise 1 ms timer on the UI thread reads
// the thread's processor clock and the wall clock at each turn, and what was
// used between two turns is one stretch of work. The processor time holds on
// a loaded machine, where the wall clock does not.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

#include "BenchmarkThreadClock.h"

namespace quendral::bench {

class UIThreadStallMeter {
public:
    UIThreadStallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turned(); });
    }
    UIThreadStallMeter(const UIThreadStallMeter&) = delete;
    UIThreadStallMeter& operator=(const UIThreadStallMeter&) = delete;

    /// Starts afresh: what an earlier start measured is forgotten.
    void start()
    {
        longest_ = {};
        longestAt_ = 0;
        over50_ = over100_ = 0;
        leftOutCPU_ = 0;
        startedWall_ = lastWall_ = wallMilliseconds();
        lastCPU_ = threadCpuMilliseconds();
        timer_.start();
    }
    /// Runs `look` as though it took no time: what a benchmark does to see
    /// whether the work it measures is done is its own, not that work's, and
    /// may fall in the middle of one of its stretches.
    template <typename Look>
    auto leftOut(Look&& look)
    {
        const double wall = wallMilliseconds();
        const double cpu = threadCpuMilliseconds();
        struct Restore {
            UIThreadStallMeter& meter;
            double wall;
            double cpu;
            ~Restore()
            {
                const double usedCPU = threadCpuMilliseconds() - cpu;
                meter.lastCPU_ += usedCPU;
                meter.lastWall_ += wallMilliseconds() - wall;
                meter.leftOutCPU_ += usedCPU;
            }
        } restore{*this, wall, cpu};
        return look();
    }
    /// The processor time `leftOut` took out since the start.
    double leftOutCPUMs() const { return leftOutCPU_; }
    /// Counts the stretch since the last turn, then stops.
    void stop()
    {
        turned();
        timer_.stop();
    }

    /// The longest stretch, in the UI thread's processor time and on the wall clock.
    const UIThreadStall& longest() const { return longest_; }
    double longestCPUMs() const { return longest_.cpuMs; }
    double longestWallMs() const { return longest_.wallMs; }
    /// When the longest stretch (in processor time) began, from the start.
    double longestAtMs() const { return longestAt_; }
    /// Wall time from the start to now.
    double millisecondsSinceStart() const { return wallMilliseconds() - startedWall_; }
    /// How many stretches used more than 50 ms, and more than 100 ms, of processor time.
    int over50() const { return over50_; }
    int over100() const { return over100_; }

private:
    static double wallMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    void turned()
    {
        const double wall = wallMilliseconds();
        const double cpu = threadCpuMilliseconds();
        const double used = cpu - lastCPU_;
        if (used > longest_.cpuMs) {
            longest_.cpuMs = used;
            longestAt_ = lastWall_ - startedWall_;
        }
        longest_.wallMs = std::max(longest_.wallMs, wall - lastWall_);
        if (used > 50) ++over50_;
        if (used > 100) ++over100_;
        lastWall_ = wall;
        lastCPU_ = cpu;
    }

    QTimer timer_;
    double startedWall_ = 0;
    double lastWall_ = 0;
    double lastCPU_ = 0;
    double leftOutCPU_ = 0;
    UIThreadStall longest_;
    double longestAt_ = 0;
    int over50_ = 0;
    int over100_ = 0;
};

} // namespace quendral::bench
