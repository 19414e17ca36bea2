/*
 * Saves records on one background thread. Callers queue a job under its record's name, so a newer
 * save replaces one still waiting; the thread takes jobs out one by one, stores them and posts the
 * outcome to the job's run loop. One lock guards the queue and flags, and one condition wakes both
 * sides.
 */
#include "platform/io/RecordWriter.h"

#include <utility>

#include "platform/events/RunLoop.h"

namespace platform {

RecordWriter::RecordWriter(RecordStore& store) : _store(store) {}

// Saves still queued are written first, since the thread returns only once the queue is empty.
RecordWriter::~RecordWriter() {
  {
    std::lock_guard guard(_lock);
    _closing = true;
  }
  _changed.notify_all();
  if (_thread.joinable()) _thread.join();
}

void RecordWriter::write(const std::string& name, Make make, RunLoop& loop, Done done,
                         RecordStore::Durability durability) {
  {
    std::lock_guard guard(_lock);
    Job& job = _pending[name];
    // A replaced save still tells its caller, with the outcome of the one that replaced it.
    job.make = std::move(make);
    job.loop = &loop;
    if (done) job.done.push_back(std::move(done));
    job.durability = durability;
    // Started on the first save, so a run that saves nothing starts no thread.
    if (!_thread.joinable()) _thread = std::thread([this] { _run(); });
  }
  _changed.notify_all();
}

void RecordWriter::finish() {
  std::unique_lock guard(_lock);
  // A job leaves the queue before it is stored, so an empty queue alone does not mean done.
  _changed.wait(guard, [&] { return _pending.empty() && !_writing; });
}

void RecordWriter::_run() {
  std::unique_lock guard(_lock);
  for (;;) {
    _changed.wait(guard, [&] { return _closing || !_pending.empty(); });
    if (_pending.empty()) return;
    auto next = _pending.begin();
    const std::string name = next->first;
    Job job = std::move(next->second);
    _pending.erase(next);
    _writing = true;
    guard.unlock();
    // Runs unlocked, so callers can queue during a slow save; `make` therefore runs on this
    // thread.
    const bool stored = _store.write(name, job.make(), job.durability);
    const std::string error = stored ? std::string() : _store.lastError();
    if (!job.done.empty())
      job.loop->post([done = std::move(job.done), stored, error] {
        for (const Done& tell : done) tell(stored, error);
      });
    guard.lock();
    _writing = false;
    _changed.notify_all();
  }
}

}  // namespace platform
