// The worker threads that draw and write the print device's finished jobs, each thread keeping the
// fonts it made from job to job.
#pragma once

#include <QFont>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace tlx::ui {

// The fonts a worker draws with, kept from job to job: a font's engine belongs to the thread that
// made it.
struct WorkerFonts {
    struct Face {
        QFont font;
        double ascent = 0;
    };
    // Face, size, bold, italic, underline, and the resolution across and down.
    std::map<std::tuple<std::string, double, bool, bool, bool, int, int>, Face> faces;
};

// Worker threads that take the jobs in the order they came (one thread: one job after another),
// each with its own fonts. A thread is started only when a job finds none free, so there are never
// more threads than jobs, nor more than `most`.
class PrintWorkers {
  public:
    using Task = std::function<void(WorkerFonts&)>;
    explicit PrintWorkers(size_t most) : most_(most < 1 ? 1 : most) {}
    // Lets the queued jobs finish, then ends the threads.
    ~PrintWorkers();

    void Start(Task task);

  private:
    void Loop();

    const size_t most_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Task> queue_;
    std::vector<std::thread> threads_;
    size_t busy_ = 0;
    bool stop_ = false;
};

// The processors this program may run on: no more than the machine has, and no more than the
// program is allowed (a container or a pinned process gets fewer).
size_t Processors();

}  // namespace tlx::ui
