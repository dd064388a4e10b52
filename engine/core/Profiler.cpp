/*
 * Measures the frame rate, keeps draw counters and detects assets that are created and released in
 * frame after frame. Calls to resetDrawStats and checkAssetChurn mark the end of a frame: they
 * move its counts back and start the next from zero.
 */
#include "engine/core/Profiler.hpp"

#include <algorithm>

#include "engine/core/Config.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/VarnelEngine.hpp"

namespace varnel {

bool CProfiler::init() {
  if (auto* config = VarnelEngine::GetConfig())
    config->registerKey(u"Profiler.bWarning", u"true", BoolValidator(&warning_));
  windowStart_ = TimeGetTime();
  return true;
}

void CProfiler::countFrame() {
  const unsigned int now = TimeGetTime();
  // Unsigned subtraction stays right when the clock wraps. The frame that ends the window counts
  // as the first of the next, hence the 1 below.
  if (now - windowStart_ < 1000) {
    ++frameCount_;
  } else {
    frameRate_ = frameCount_;
    frameCount_ = 1;
    windowStart_ = now;
  }
}

void CProfiler::resetDrawStats() {
  previous_ = current_;
  current_ = DrawStats{};
}

bool CProfiler::checkAssetChurn() {
  auto minOf = [](const std::array<std::atomic<uint32_t>, kRing>& ring) {
    uint32_t m = ring[0].load();
    for (const auto& v : ring) m = std::min(m, v.load());
    return m;
  };
  // One zero slot makes the minimum 0, so the warning needs 30 checks in a row with both a
  // creation and a release.
  if (warning_ && minOf(created_) >= 1 && minOf(released_) >= 1) {
    const String text =
        u"アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。この動作が意図的であり、"
        u"アプリを終了させたくない場合は Profiler::EnableWarning() に false を設定してください。";
    Log::Write(LogLevel::Error, text);
    if (auto* box = VarnelEngine::GetMessageBox()) box->request(u"Varnel アセットエラー", text, MessageBoxStyle::OK);
    return true;
  }
  for (auto* ring : {&created_, &released_}) {
    // Shifts from the oldest end so no count is overwritten before it is copied; slot 0 then
    // collects for the next frame.
    for (int i = kRing - 1; i > 0; --i) (*ring)[i] = (*ring)[i - 1].load();
    (*ring)[0] = 0;
  }
  return false;
}

namespace Profiler {
void EnableWarning(bool on) {
  if (auto* p = dynamic_cast<CProfiler*>(VarnelEngine::GetProfiler())) p->enableWarning(on);
}
int FrameRate() {
  auto* p = VarnelEngine::GetProfiler();
  return p ? p->getFrameRate() : 0;
}
void AssetCreated() {
  if (auto* p = VarnelEngine::GetProfiler()) p->onAssetCreated();
}
void AssetReleased() {
  if (auto* p = VarnelEngine::GetProfiler()) p->onAssetReleased();
}
}  // namespace Profiler

}  // namespace varnel
