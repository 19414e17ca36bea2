#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/RunLoop.h"
#include "platform/io/DecoderRegistry.h"
#include "platform/io/LoadKind.h"
#include "platform/io/LoadOptions.h"
#include "platform/io/LoadedFile.h"

namespace platform {

class AppPaths;
class WorkerPool;

// Loads files asynchronously: reading and decoding run on a WorkerPool, and every report comes
// back on the UI thread through the pool's loop. Each load reports progress zero or more times,
// then exactly one of completion or failure; loads finish in any order. Use from the UI thread.
class FileLoader {
 public:
  using Handle = uint64_t;
  struct Callbacks {
    std::function<void(uint64_t loaded, uint64_t total)> onProgress;
    std::function<void(LoadedFile& file)> onComplete;
    std::function<void(const std::string& error)> onFailure;
  };

  FileLoader(WorkerPool& pool, const AppPaths& paths,
             const DecoderRegistry& registry = DecoderRegistry::shared());
  // Pending loads are cancelled.
  ~FileLoader();
  FileLoader(const FileLoader&) = delete;
  FileLoader& operator=(const FileLoader&) = delete;

  // The loader of the current runtime, on its pool, paths and registry.
  static FileLoader& shared();
  // Expires when this loader is destroyed: lets a holder of handles outlive it safely.
  std::weak_ptr<const void> lifetime() const { return _table; }

  // `path` is resolved against the application folder. Never touches the file itself.
  Handle load(const std::string& path, LoadKind kind, Callbacks callbacks,
              LoadOptions options = {});
  // The same decoders over bytes held in memory; `name` stands for the path (and picks the
  // kind for Auto).
  Handle loadBuffer(const std::string& name, std::string data, LoadKind kind, Callbacks callbacks,
                    LoadOptions options = {});
  // A file built into the executable (EmbeddedResources), without copying it.
  Handle loadEmbedded(const std::string& name, LoadKind kind, Callbacks callbacks,
                      LoadOptions options = {});

  // Its callbacks will never run. False when the load had already finished (or never was).
  bool cancel(Handle handle);
  void cancelAll();
  bool isPending(Handle handle) const;
  size_t pendingCount() const;

 private:
  struct Job;
  struct Table;

  Handle start(std::shared_ptr<Job> job, LoadKind kind, Callbacks callbacks);
  static RunLoop::Task work(const std::shared_ptr<Job>& job, const std::weak_ptr<Table>& table);
  static RunLoop::Task failed(const std::shared_ptr<Job>& job, const std::weak_ptr<Table>& table,
                              std::string error);

  WorkerPool& _pool;
  const AppPaths& _paths;
  const DecoderRegistry& _registry;
  std::shared_ptr<Table> _table;
  Handle _nextHandle = 1;
};

}  // namespace platform
