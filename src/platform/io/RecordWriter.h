#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/RecordStore.h"

namespace platform {

class RunLoop;

// Writes the records of a store on a thread of its own, so that a save holds no frame of the
// thread that asks for it: the record is made (turned into JSON), written and flushed to the
// disk there, as crash-safely as the store writes it. Only the latest content asked for a
// record is written: a save not started yet is replaced by a newer one.
class RecordWriter {
 public:
  // Runs on the writer's thread: the record to write.
  using Make = std::function<nlohmann::json()>;
  // Runs on the thread of the run loop given to `write`: whether it was stored, and why not.
  using Done = std::function<void(bool stored, const std::string& error)>;

  explicit RecordWriter(RecordStore& store);
  // Finishes what was asked first: a record asked for is never lost by closing.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void write(const std::string& name, Make make, RunLoop& loop, Done done = nullptr,
             RecordStore::Durability durability = RecordStore::Durability::Synced);
  // Waits until every record asked for so far is written; the store is then free to use.
  void finish();

 private:
  struct Job {
    Make make;
    RunLoop* loop = nullptr;
    // Of this save and of those it replaced.
    std::vector<Done> done;
    RecordStore::Durability durability = RecordStore::Durability::Synced;
  };
  void _run();

  RecordStore& _store;
  std::mutex _lock;
  std::condition_variable _changed;
  std::map<std::string, Job> _pending;
  bool _writing = false;
  bool _closing = false;
  std::thread _thread;
};

}  // namespace platform
