// The print device's worker threads: started as jobs need them, ended once the queue is empty.
#include "ui/qt_print_workers.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace tlx::ui {

PrintWorkers::~PrintWorkers() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void PrintWorkers::Start(Task task) {
    {
        std::lock_guard<std::mutex> lock(m_);
        queue_.push_back(std::move(task));
        if (threads_.size() - busy_ < queue_.size() && threads_.size() < most_) {
            try {
                threads_.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                // No thread to be had: the ones there take the job, or this thread does.
                if (threads_.empty()) {
                    Task now = std::move(queue_.back());
                    queue_.pop_back();
                    WorkerFonts fonts;
                    now(fonts);
                    return;
                }
            }
        }
    }
    cv_.notify_one();
}

void PrintWorkers::Loop() {
    WorkerFonts fonts;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to do
        Task task = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        task(fonts);
        lock.lock();
        --busy_;
    }
}

size_t Processors() {
    size_t n = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const size_t count = static_cast<size_t>(CPU_COUNT(&allowed));
        n = n == 0 ? count : std::min(n, count);
    }
    return std::max<size_t>(1, n);
}

}  // namespace tlx::ui
