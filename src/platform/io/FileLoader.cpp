#include "platform/io/FileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <unordered_map>

#include "platform/io/AppPaths.h"
#include "platform/io/FileBytes.h"
#include "platform/io/IoState.h"
#include "platform/base/RegularFile.h"
#include "platform/io/WorkerPool.h"
#include "platform/resources/EmbeddedResources.h"

namespace platform {

namespace {
constexpr size_t kChunk = 256 * 1024;
// A file a decoder keeps whole is mapped from this size on rather than read: no copy, and none
// of the fresh memory a read would fault in page by page. Smaller ones are cheaper to read.
constexpr uint64_t kMapFrom = 64 * 1024;

// The application's own installed files, which nothing cuts short while the program runs.
bool insideFolder(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() + 1 &&
         path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
         path.find("/../") == std::string::npos;
}

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

// Shared between the UI thread (callbacks, reported progress) and one worker (everything
// atomic, and the input fixed before the job is queued).
struct FileLoader::Job {
  Handle handle = 0;
  std::string path;
  LoadKind kind = LoadKind::Bytes;
  LoadOptions options;
  DecoderRegistry::Decoder decoder;
  bool fromMemory = false;
  // Bytes of static storage (a built-in file), lent to a decoder that keeps them.
  bool staticData = false;
  // A file of the application's own folder, which may be mapped rather than read.
  bool mappable = false;
  std::string ownedData;
  std::string_view data;

  // Where reports go: the loop of the pool the job runs on, fixed before the job is queued.
  RunLoop* loop = nullptr;

  std::atomic<bool> cancelled{false};
  std::atomic<uint64_t> loaded{0};
  std::atomic<uint64_t> total{0};
  std::atomic<bool> progressQueued{false};

  // UI thread only.
  Callbacks callbacks;
  bool reported = false;
  uint64_t reportedLoaded = 0;
  uint64_t reportedTotal = 0;
};

// UI thread only. Posted tasks hold it weakly, so they do nothing once the loader is gone.
struct FileLoader::Table {
  std::unordered_map<Handle, std::shared_ptr<Job>> pending;

  bool live(const Job& job) const { return !job.cancelled && pending.count(job.handle) != 0; }

  void reportProgress(Job& job, uint64_t loaded, uint64_t total) {
    if (job.reported && job.reportedLoaded == loaded && job.reportedTotal == total) return;
    job.reported = true;
    job.reportedLoaded = loaded;
    job.reportedTotal = total;
    if (job.callbacks.onProgress) job.callbacks.onProgress(loaded, total);
  }

  // Takes the job out before calling back, so the callbacks may start or cancel loads freely.
  Callbacks take(Job& job) {
    pending.erase(job.handle);
    Callbacks callbacks = std::move(job.callbacks);
    job.callbacks = {};
    return callbacks;
  }
};

namespace {

template <class TablePtr, class JobPtr>
void queueProgress(const JobPtr& job, const TablePtr& table) {
  if (job->progressQueued.exchange(true)) return;
  job->loop->post([job, table] {
    job->progressQueued = false;
    auto t = table.lock();
    if (!t || !t->live(*job)) return;
    t->reportProgress(*job, job->loaded, job->total);
  });
}

}  // namespace

FileLoader::FileLoader(WorkerPool& pool, const AppPaths& paths, const DecoderRegistry& registry)
    : _pool(pool), _paths(paths), _registry(registry), _table(std::make_shared<Table>()) {}

FileLoader::~FileLoader() {
  cancelAll();
}

FileLoader& FileLoader::shared() {
  return IoState::current().files;
}

FileLoader::Handle FileLoader::load(const std::string& path, LoadKind kind, Callbacks callbacks,
                                    LoadOptions options) {
  auto job = std::make_shared<Job>();
  job->path = _paths.resolve(path);
  job->mappable = insideFolder(job->path, _paths.applicationFolder());
  job->options = options;
  return start(std::move(job), kind, std::move(callbacks));
}

FileLoader::Handle FileLoader::loadBuffer(const std::string& name, std::string data, LoadKind kind,
                                          Callbacks callbacks, LoadOptions options) {
  auto job = std::make_shared<Job>();
  job->path = name;
  job->options = options;
  job->fromMemory = true;
  job->ownedData = std::move(data);
  job->data = job->ownedData;
  return start(std::move(job), kind, std::move(callbacks));
}

FileLoader::Handle FileLoader::loadEmbedded(const std::string& name, LoadKind kind,
                                            Callbacks callbacks, LoadOptions options) {
  auto job = std::make_shared<Job>();
  job->path = name;
  job->options = options;
  if (EmbeddedResources::has(name)) {
    job->fromMemory = true;
    job->staticData = true;
    job->data = EmbeddedResources::get(name);
  }
  // Otherwise the worker finds no such file and reports the failure.
  return start(std::move(job), kind, std::move(callbacks));
}

FileLoader::Handle FileLoader::start(std::shared_ptr<Job> job, LoadKind kind, Callbacks callbacks) {
  job->handle = _nextHandle++;
  job->kind = kind == LoadKind::Auto ? _registry.kindForPath(job->path) : kind;
  job->decoder = _registry.decoder(job->kind);
  job->callbacks = std::move(callbacks);
  job->loop = &_pool.loop();
  _table->pending[job->handle] = job;
  std::weak_ptr<Table> table = _table;
  _pool.executeThenPost([job, table]() -> RunLoop::Task {
    try {
      return work(job, table);
    } catch (const std::exception& e) {  // out of memory for a huge file
      return failed(job, table, job->path + ": " + e.what());
    }
  });
  return job->handle;
}

RunLoop::Task FileLoader::failed(const std::shared_ptr<Job>& job, const std::weak_ptr<Table>& table,
                                 std::string error) {
  return [job, table, error = std::move(error)] {
    auto t = table.lock();
    if (!t || !t->live(*job)) return;
    Callbacks callbacks = t->take(*job);
    if (callbacks.onFailure) callbacks.onFailure(error);
  };
}

RunLoop::Task FileLoader::work(const std::shared_ptr<Job>& job, const std::weak_ptr<Table>& table) {
  auto failure = [&](std::string error) { return failed(job, table, std::move(error)); };
  if (job->cancelled) return nullptr;
  if (!job->decoder.decode) return failure(job->path + ": nothing can load this kind of file");

  const bool keeps = bool(job->decoder.decodeOwned);
  std::string buffer;
  // What a decoder that keeps the bytes is handed: lent, mapped, or the buffer read.
  FileBytes kept;
  std::string_view data;
  if (job->fromMemory) {
    data = job->data;
    if (keeps && job->staticData) kept = FileBytes::borrowed(data);
    job->loaded = data.size();
    job->total = data.size();
    queueProgress(job, table);
  } else {
    const uint64_t limit =
        job->options.maxBytes ? job->options.maxBytes : RegularFile::DEFAULT_MAX_BYTES;
    std::string error;
    uint64_t total = 0;
    int opened = -1;
    if (RegularFile::open(job->path, limit, opened, total, error) != RegularFile::Status::Ok)
      return failure(error);
    Descriptor fd{opened};
    job->total = total;
    if (keeps && job->mappable && total >= kMapFrom) kept = FileBytes::map(fd.fd, size_t(total));
    if (!kept.empty()) {
      data = kept;
      job->loaded = total;
      queueProgress(job, table);
    } else {
      // One spare byte, so the read that finds the end needs no growth.
      buffer.resize(size_t(total) + 1);
      size_t got = 0;
      for (;;) {
        if (job->cancelled) return nullptr;
        if (got == buffer.size()) {  // the file grew
          if (got > limit) return failure("cannot read " + job->path + ": larger than allowed");
          buffer.resize(std::min<uint64_t>(limit + 1, buffer.size() + kChunk));
        }
        ssize_t n = ::read(fd.fd, buffer.data() + got, std::min(kChunk, buffer.size() - got));
        if (n < 0) {
          if (errno == EINTR) continue;
          return failure("cannot read " + job->path + ": " + errnoText(errno));
        }
        if (n == 0) break;
        got += size_t(n);
        job->total = std::max<uint64_t>(total, got);
        job->loaded = got;
        queueProgress(job, table);
      }
      if (got > limit) return failure("cannot read " + job->path + ": larger than allowed");
      buffer.resize(got);
      job->total = got;
      data = buffer;
    }
  }

  auto file = std::make_shared<LoadedFile>();
  file->path = job->path;
  file->kind = job->kind;
  file->size = data.size();
  std::string error;
  bool ok = false;
  try {
    if (keeps && kept.empty() && !buffer.empty()) kept = FileBytes(std::move(buffer));
    ok = keeps && !kept.empty()
             ? job->decoder.decodeOwned(std::move(kept), job->options, *file, error)
             : job->decoder.decode(data, job->options, *file, error);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  if (!ok) return failure(job->path + ": " + (error.empty() ? "cannot decode" : error));
  if (job->cancelled) return nullptr;

  return [job, table, file] {
    auto t = table.lock();
    if (!t || !t->live(*job)) return;
    // Whatever was read is reported before the completion, even when no chunk report ran.
    t->reportProgress(*job, job->loaded, job->total);
    if (!t->live(*job)) return;  // cancelled from its own progress callback
    Callbacks callbacks = t->take(*job);
    std::string error;
    bool ok = true;
    if (job->decoder.finish) {
      try {
        ok = job->decoder.finish(*file, error);
      } catch (const std::exception& e) {
        ok = false;
        error = e.what();
      }
    }
    if (!ok) {
      if (callbacks.onFailure)
        callbacks.onFailure(job->path + ": " + (error.empty() ? "cannot decode" : error));
      return;
    }
    if (callbacks.onComplete) callbacks.onComplete(*file);
  };
}

bool FileLoader::cancel(Handle handle) {
  auto it = _table->pending.find(handle);
  if (it == _table->pending.end()) return false;
  it->second->cancelled = true;
  it->second->callbacks = {};
  _table->pending.erase(it);
  return true;
}

void FileLoader::cancelAll() {
  auto pending = std::move(_table->pending);
  _table->pending.clear();
  for (auto& [handle, job] : pending) {
    job->cancelled = true;
    job->callbacks = {};
  }
}

bool FileLoader::isPending(Handle handle) const {
  return _table->pending.count(handle) != 0;
}

size_t FileLoader::pendingCount() const {
  return _table->pending.size();
}

}  // namespace platform
