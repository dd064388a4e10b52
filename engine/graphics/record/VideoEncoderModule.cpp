// The screen recording's encoder lives in a module of its own, libvarnel_video.so (varnel_video.dll
// on Windows) beside the executable (in the build tree and where the game is installed), linked to
// FFmpeg's libraries. It is loaded on the first recording, so a session that never records never
// maps FFmpeg and the many libraries it depends on. Without the module a recording fails to start
// with the reason; a build that has no module at all (the Windows build) says that recording is
// not available in it.
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/Process.hpp"
#include "engine/graphics/record/ScreenRecorder.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {
namespace {

using CreateEncoder = IVideoEncoder* (*)(int h264);

struct EncoderModule {
  CreateEncoder create = nullptr;
  std::string error;
};

const EncoderModule& LoadEncoderModule() {
  static EncoderModule module;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::filesystem::path file =
        Utf8Path(ExecutablePath()).parent_path() / Utf8Path(os::ModuleFileName("varnel_video"));
    const std::string path = PathUtf8(file);
#ifndef VARNEL_VIDEO_MODULE
    module.error = "このビルドでは画面の録画を利用できません（" + path + " はありません）。";
    return;
#endif
    std::string why;
    void* handle = os::LoadModule(file, why);
    if (!handle) {
      module.error = "動画エンコーダ " + path + " を読み込めません: " + why;
      return;
    }
    module.create = reinterpret_cast<CreateEncoder>(os::ModuleSymbol(handle, "varnel_create_video_encoder"));
    if (!module.create) module.error = "動画エンコーダ " + path + " に入口がありません。";
  });
  return module;
}

// Stands in for the encoder when the module cannot be loaded: every recording fails to open.
class MissingVideoEncoder final : public IVideoEncoder {
 public:
  explicit MissingVideoEncoder(std::string why) : why_(std::move(why)) {}
  bool open(const std::string&, const VideoFormat&, std::string& error) override {
    error = why_;
    return false;
  }
  bool write(const uint8_t*, std::string& error) override {
    error = why_;
    return false;
  }
  bool close(std::string&) override { return true; }
  std::string codecName() const override { return "none"; }

 private:
  std::string why_;
};

std::unique_ptr<IVideoEncoder> CreateFromModule(bool h264) {
  const EncoderModule& module = LoadEncoderModule();
  if (!module.create) return std::make_unique<MissingVideoEncoder>(module.error);
  return std::unique_ptr<IVideoEncoder>(module.create(h264 ? 1 : 0));
}

}  // namespace

std::unique_ptr<IVideoEncoder> CreateVideoEncoder() { return CreateFromModule(true); }
std::unique_ptr<IVideoEncoder> CreateFallbackVideoEncoder() { return CreateFromModule(false); }

}  // namespace varnel
