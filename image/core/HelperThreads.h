// Threads kept for the life of their owner that join a caller's work: under
// Wine, starting seven threads takes about as long (5 ms and more) as the
// shrink of a photo to the screen takes on all of them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class HelperThreads {
public:
    // Starts up to count threads: fewer when the system cannot start one.
    explicit HelperThreads(int count);
    // Ends and joins every thread; no share may be running.
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    int Count() const { return static_cast<int>(threads_.size()); }

    enum class Outcome {
        kDone,        // every part a thread took returned true
        kBusy,        // another caller has the threads: nothing was run
        kPartFailed,  // a part returned false or threw
    };

    // Hands part to up to `helpers` of the threads, each running it once
    // (the parts divide the work among themselves), while the caller runs
    // callerPart, and returns once callerPart and every part taken have
    // returned. A thread that wakes only after callerPart has returned takes
    // no part. An exception of callerPart passes on once the parts are done;
    // one of a part ends there, as a failed part.
    Outcome Share(int helpers, const std::function<bool()>& part, const std::function<void()>& callerPart);

private:
    void Serve();
    // Keeps the threads that have not woken yet out and waits for those
    // running a part; false when one of them failed.
    bool EndShare();

    std::mutex ownerMutex_;  // held by the caller sharing the threads
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    const std::function<bool()>* part_ = nullptr;
    uint64_t generation_ = 0;  // counts the shares: a thread takes one part of each
    int wanted_ = 0;
    int taken_ = 0;
    int active_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
