#pragma once
// How many threads a piece of work starts, counted where every thread of the
// process is started (pthread_create, which std::thread calls): the count sees
// what the work did, never a sample of the threads that happen to be alive.

namespace quendral::test_support {

/// Counts the threads the constructing thread starts while the count lives;
/// threads started by other threads (those the work's own threads start
/// among them) are not counted. One count a thread at a time.
class ThreadStartCount {
public:
    ThreadStartCount();
    ~ThreadStartCount();
    ThreadStartCount(const ThreadStartCount&) = delete;
    ThreadStartCount& operator=(const ThreadStartCount&) = delete;

    int started() const { return started_; }

private:
    int started_ = 0;
};

} // namespace quendral::test_support
