#include "image/core/HelperThreads.h"

#include <exception>

namespace {

// An exception leaving a thread's function ends the program: on a helper,
// a part's exception (std::bad_alloc in a 32-bit process) is a failed part.
bool RunPart(const std::function<bool()>& part) noexcept {
    try {
        return part();
    } catch (...) {
        return false;
    }
}

}  // namespace

HelperThreads::HelperThreads(int count) {
    for (int i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this] { Serve(); });
        } catch (const std::exception&) {
            break;  // no thread or no memory for it: fewer helpers
        }
    }
}

HelperThreads::~HelperThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

HelperThreads::Outcome HelperThreads::Share(int helpers, const std::function<bool()>& part,
                                            const std::function<void()>& callerPart) {
    const std::unique_lock<std::mutex> owner(ownerMutex_, std::try_to_lock);
    if (!owner.owns_lock()) return Outcome::kBusy;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        part_ = &part;
        wanted_ = helpers;
        taken_ = 0;
        failed_ = false;
        ++generation_;
    }
    wake_.notify_all();
    try {
        callerPart();
    } catch (...) {
        EndShare();  // the parts may use what the caller's frame holds
        throw;
    }
    return EndShare() ? Outcome::kDone : Outcome::kPartFailed;
}

bool HelperThreads::EndShare() {
    std::unique_lock<std::mutex> lock(mutex_);
    part_ = nullptr;
    idle_.wait(lock, [this] { return active_ == 0; });
    return !failed_;
}

void HelperThreads::Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t served = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (part_ && generation_ != served && taken_ < wanted_); });
        if (stopping_) return;
        served = generation_;
        ++taken_;
        ++active_;
        const std::function<bool()>& part = *part_;
        lock.unlock();
        const bool done = RunPart(part);
        lock.lock();
        failed_ = failed_ || !done;
        if (--active_ == 0) idle_.notify_all();
    }
}
