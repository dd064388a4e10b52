/*
 * Builds the engine's services into numbered slots, hands them out through static getters and
 * tears them down from the highest number to the lowest. put() records each service three ways: a
 * closure that deletes it, an untyped pointer for GetService() and, for those with a getter of
 * their own, a typed view. The static functions go through g_engine, which is set once all slots
 * are filled and cleared once all are emptied. The slot numbers are also written out in
 * CSystem::init, so the two must change together.
 */
#include "engine/core/VarnelEngine.hpp"

#include <array>
#include <atomic>
#include <functional>

#include "engine/asset/AssetService.hpp"
#include "engine/audio/SoundService.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Config.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/Notifier.hpp"
#include "engine/core/Periphery.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/Splash.hpp"
#include "engine/core/System.hpp"
#include "engine/effect/EffectService.hpp"
#include "engine/font/FontService.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

// One owning slot per service, in creation order. Each slot remembers how to destroy its
// service; the typed pointers below are views for the getters and go null with their slot.
struct VarnelEngine::Services {
  // After put() has released the unique_ptr, the closure holds the pointer that must be deleted.
  // It may run once per slot; a second run would delete the service twice.
  std::array<std::function<void()>, kServiceCount> destroy{};
  // Holds the Interface pointer as put() received it, so a cast back must name that same interface
  // and not the concrete class.
  std::array<void*, kServiceCount> raw{};

  // Atomic so that a getter called on another thread sees either null or a whole pointer. The view
  // does not keep the service alive: threads that use a service must be done with it before its
  // slot is destroyed.
  std::atomic<IVarnelCommandLine*> commandLine{nullptr};
  std::atomic<IVarnelConfig*> config{nullptr};
  std::atomic<IVarnelLogger*> logger{nullptr};
  std::atomic<IVarnelSystem*> system{nullptr};
  std::atomic<IVarnelSplash*> splash{nullptr};
  std::atomic<IVarnelWindow*> window{nullptr};
  std::atomic<IVarnelNotifier*> notifier{nullptr};
  std::atomic<IVarnelMessageBox*> messageBox{nullptr};
  std::atomic<IVarnelProfiler*> profiler{nullptr};
  std::atomic<IVarnelInput*> input{nullptr};
  std::atomic<IVarnelSound*> sound{nullptr};
  std::atomic<IVarnelGraphics*> graphics{nullptr};
  std::atomic<IVarnelTexture*> texture{nullptr};
  std::atomic<IVarnelRenderer2D*> renderer2D{nullptr};
  std::atomic<IVarnelFont*> font{nullptr};
  std::atomic<IVarnelEffect*> effect{nullptr};
  std::atomic<IVarnelAsset*> asset{nullptr};

  // Callers name Interface explicitly, since it can't be deduced from a unique_ptr to the concrete
  // class. Deletion goes through Interface, which therefore needs a virtual destructor. Without a
  // view the service can be reached by number alone.
  template <typename Interface>
  void put(int order, std::unique_ptr<Interface> service, std::atomic<Interface*>* view = nullptr) {
    Interface* p = service.release();
    raw[order] = p;
    if (view) view->store(p);
    // Both pointers go null before the delete, so a service that looks itself up from its own
    // destructor gets null and not a half-destroyed object. The captured this is the
    // heap-allocated Services, whose address stays the same for the engine's whole life.
    destroy[order] = [this, order, p, view] {
      if (view) view->store(nullptr);
      raw[order] = nullptr;
      delete p;
    };
  }
};

namespace {
std::atomic<VarnelEngine*> g_engine{nullptr};
}

// The numbers are written by hand and must match the order of the calls, stay unique and lie below
// kServiceCount, as the arrays are indexed without a check. A service added at the end would take
// 53 and needs kServiceCount raised to 54.
VarnelEngine::VarnelEngine() : services_(std::make_unique<Services>()) {
  Services& s = *services_;
  // Wraps the new object at once and passes no view, so these services are found through
  // GetService() and not through a typed getter.
  auto periphery = [&](int order, auto* service) {
    s.put<IVarnelPeriphery>(order, std::unique_ptr<IVarnelPeriphery>(service));
  };
  s.put<IVarnelCommandLine>(0, std::make_unique<CCommandLine>(), &s.commandLine);
  s.put<IVarnelConfig>(1, std::make_unique<CConfig>(), &s.config);
  s.put<IVarnelLogger>(2, std::make_unique<CLogger>(), &s.logger);
  s.put<IVarnelSystem>(3, std::make_unique<CSystem>(), &s.system);
  s.put<IVarnelSplash>(4, std::make_unique<CSplash>(), &s.splash);
  periphery(5, new CFileMonitor);
  periphery(6, new CSIMD);
  periphery(7, new CGDIPlus);
  periphery(8, new CObjectDetection);
  periphery(9, new CQR);
  periphery(10, new CSoundTouch);
  periphery(11, new CMF);
  periphery(12, new CMP3);
  periphery(13, new CFFT);
  periphery(14, new CInternet);
  periphery(15, new CNetwork);
  periphery(16, new CMidi);
  s.put<IVarnelWindow>(17, CreateWindowService(), &s.window);
  s.put<IVarnelNotifier>(18, std::make_unique<CNotifier>(), &s.notifier);
  s.put<IVarnelMessageBox>(19, std::make_unique<CMessageBox>(), &s.messageBox);
  periphery(20, new CClipboard);
  periphery(21, new CDragdrop);
  periphery(22, new CDialog);
  s.put<IVarnelProfiler>(23, std::make_unique<CProfiler>(), &s.profiler);
  periphery(24, new CSpeech);
  periphery(25, new CIME);
  s.put<IVarnelInput>(26, std::make_unique<CInput>(), &s.input);
  periphery(27, new CKinectV1);
  periphery(28, new CKinectV2);
  periphery(29, new CTobiiEyeX);
  s.put<IVarnelSound>(30, CreateSoundService(), &s.sound);
  periphery(31, new CMediaPlayer);
  s.put<IVarnelGraphics>(32, CreateGraphicsService(), &s.graphics);
  s.put<IVarnelTexture>(33, CreateTextureService(), &s.texture);
  periphery(34, new CD3D11Shader);
  periphery(35, new CD3D11InputLayout);
  s.put<IVarnelRenderer2D>(36, CreateRenderer2DService(), &s.renderer2D);
  periphery(37, new CFullScreenTriangle);
  s.put<IVarnelFont>(38, CreateFontService(), &s.font);
  periphery(39, new CGUI);
  periphery(40, new CCursor);
  periphery(41, new CWebcam);
  periphery(42, new CMeshD3D11);
  periphery(43, new CPrimitive);
  periphery(44, new CModel);
  periphery(45, new CD3D11DeferredRenderer);
  periphery(46, new CD3D11ForwardRenderer);
  periphery(47, new CD3D11ShadowRenderer);
  periphery(48, new CPostEffect);
  s.put<IVarnelEffect>(49, CreateEffectService(), &s.effect);
  s.put<IVarnelAsset>(50, CreateAssetService(), &s.asset);
  periphery(51, new CApplicationUtility);
  periphery(52, new CAddon);
  // Set last, so while the services are being constructed the getters don't yet lead to this
  // engine; a constructor here can't look up its neighbours.
  g_engine = this;
}

VarnelEngine::~VarnelEngine() {
  // Reverse order: the logger (2) outlives every service that logs while it shuts down.
  for (int i = kServiceCount - 1; i >= 0; --i)
    if (services_->destroy[i]) services_->destroy[i]();
  // Cleared after the loop so that services shutting down can still find those with lower numbers.
  // While the effects (49) are destroyed the profiler (23) is still there, but the assets (50)
  // already give null.
  g_engine = nullptr;
}

VarnelEngine* VarnelEngine::Instance() { return g_engine.load(); }

// Two loads, two ways to get null: no engine, or a service whose slot has been emptied. Callers
// must test the result.
#define VARNEL_GETTER(Type, Name, field)             \
  Type* VarnelEngine::Name() {                       \
    VarnelEngine* e = g_engine.load();               \
    return e ? e->services_->field.load() : nullptr; \
  }

// A further getter needs its declaration in the class, a view in Services and that view's address
// in the put() call; without the last it would return null throughout.
VARNEL_GETTER(IVarnelCommandLine, GetCommandLine, commandLine)
VARNEL_GETTER(IVarnelConfig, GetConfig, config)
VARNEL_GETTER(IVarnelLogger, GetLogger, logger)
VARNEL_GETTER(IVarnelSystem, GetSystem, system)
VARNEL_GETTER(IVarnelSplash, GetSplash, splash)
VARNEL_GETTER(IVarnelWindow, GetWindow, window)
VARNEL_GETTER(IVarnelNotifier, GetNotifier, notifier)
VARNEL_GETTER(IVarnelMessageBox, GetMessageBox, messageBox)
VARNEL_GETTER(IVarnelProfiler, GetProfiler, profiler)
VARNEL_GETTER(IVarnelInput, GetInput, input)
VARNEL_GETTER(IVarnelSound, GetSound, sound)
VARNEL_GETTER(IVarnelGraphics, GetGraphics, graphics)
VARNEL_GETTER(IVarnelTexture, GetTexture, texture)
VARNEL_GETTER(IVarnelRenderer2D, GetRenderer2D, renderer2D)
VARNEL_GETTER(IVarnelFont, GetFont, font)
VARNEL_GETTER(IVarnelEffect, GetEffect, effect)
VARNEL_GETTER(IVarnelAsset, GetAsset, asset)

#undef VARNEL_GETTER

void* VarnelEngine::GetService(int order) {
  VarnelEngine* e = g_engine.load();
  // Numbers such as -1 and 53 give null instead of reading outside the array.
  if (!e || order < 0 || order >= kServiceCount) return nullptr;
  return e->services_->raw[order];
}

}  // namespace varnel
