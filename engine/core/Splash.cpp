#include "engine/core/Splash.hpp"

#include "engine/core/Log.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/platform/GameLoop.hpp"

namespace varnel {

void CSplash::start() {
  stop();
  stopFlag_ = false;
  const auto body = [this] {
    // The splash picture would be resource 101; this program carries none, so nothing shows.
    if (!FindEmbeddedResource(101)) {
      stopFlag_ = true;
      return;
    }
    Log::Write(LogLevel::Fail, String(u"スプラッシュ画像のロードに失敗しました。"));
    stopFlag_ = true;
  };
  if (GameLoop::ThreadsAvailable())
    thread_ = std::thread(body);
  else
    body();
}

void CSplash::stop() {
  stopFlag_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace varnel
