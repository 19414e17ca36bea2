/*
 * Hands a picture's source to the shared worker pool and posts back a task that passes the decoded
 * pixels on.
 */
#include "platform/io/PictureDecodeAhead.h"

#include "platform/io/WorkerPool.h"

namespace platform {

void PictureDecodeAhead::start(const std::shared_ptr<BitmapData>& picture) {
  if (!picture || picture->decoded() || !picture->source()) return;
  // Weak, so a pending decode does not keep the picture alive.
  std::weak_ptr<BitmapData> target = picture;
  WorkerPool::shared().executeThenPost([target, source = picture->source()]() -> RunLoop::Task {
    auto pixels = std::make_shared<std::vector<uint32_t>>(source->decode());
    return [target, pixels] {
      if (auto p = target.lock()) p->adoptDecoded(std::move(*pixels));
    };
  });
}

}  // namespace platform
