#pragma once
// The one scheme of threads of sgp4ecef-batch, for rows and for passes:
// units of work are made in output order, evaluated on worker threads, and
// written in the order they were made by the calling thread, so that the
// output is the same bytes for any thread count. At most a window of units
// is in flight, so memory does not grow with the run.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sgp4ecef::batch {

// Worker threads that evaluate queued units; the caller waits for each unit
// in order. A Unit has a `bool done`, set under the pool's lock when its
// work is finished.
template <typename Unit>
class WorkerPool {
public:
    template <typename Work>
    WorkerPool(unsigned threads, Work work) {
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) {
            workers_.emplace_back([this, work] {
                while (Unit* unit = take()) {
                    work(*unit);
                    {
                        const std::lock_guard<std::mutex> lock(mutex_);
                        unit->done = true;
                    }
                    unit_done_.notify_all();
                }
            });
        }
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    void submit(Unit& unit) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(&unit);
        }
        work_ready_.notify_one();
    }

    void wait_for(const Unit& unit) {
        std::unique_lock<std::mutex> lock(mutex_);
        unit_done_.wait(lock, [&] { return unit.done; });
    }

private:
    // The next queued unit, or nullptr when the pool closes.
    Unit* take() {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) {
            return nullptr;
        }
        Unit* unit = queue_.front();
        queue_.pop_front();
        return unit;
    }

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable unit_done_;
    std::deque<Unit*> queue_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

// Takes units from next() (a std::unique_ptr<Unit>, null when there are no
// more), has work(Unit&) evaluate each and hands them to write(Unit&) in the
// order next() made them. One thread: all in the calling thread, one unit
// at a time. More: work on `threads` workers, at most `window` units made
// and not yet written.
template <typename Unit, typename Next, typename Work, typename Write>
void run_in_order(unsigned threads, std::size_t window, Next next, Work work, Write write) {
    if (threads <= 1) {
        while (std::unique_ptr<Unit> unit = next()) {
            work(*unit);
            write(*unit);
        }
        return;
    }
    WorkerPool<Unit> pool(threads, work);
    std::deque<std::unique_ptr<Unit>> in_flight;
    bool more = true;
    for (;;) {
        while (more && in_flight.size() < window) {
            std::unique_ptr<Unit> unit = next();
            if (!unit) {
                more = false;
                break;
            }
            in_flight.push_back(std::move(unit));
            pool.submit(*in_flight.back());
        }
        if (in_flight.empty()) {
            return;
        }
        pool.wait_for(*in_flight.front());
        write(*in_flight.front());
        in_flight.pop_front();
    }
}

}  // namespace sgp4ecef::batch
