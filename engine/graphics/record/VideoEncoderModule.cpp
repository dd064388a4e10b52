// The screen recording's encoder lives in a module of its own, libvarnel_video.so beside the
// executable (in the build tree and where the game is installed), linked to FFmpeg's libraries.
// It is loaded on the first recording, so a session that never records never maps FFmpeg and the
// many libraries it depends on. Without the module a recording fails to start with the reason.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "engine/graphics/record/ScreenRecorder.hpp"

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
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string path = (ec ? std::filesystem::path(".") : exe.parent_path()) / "libvarnel_video.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      module.error = "動画エンコーダ " + path + " を読み込めません: " + (why ? why : "");
      return;
    }
    module.create = reinterpret_cast<CreateEncoder>(dlsym(handle, "varnel_create_video_encoder"));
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
