// The container of the engine's services. One instance lives on the entry point's stack; the
// services are created in a fixed order (constructors only store defaults), started by
// CSystem::init and destroyed in reverse order. Getters return nullptr outside that lifetime,
// and for a service that has already been destroyed during shutdown.
#pragma once

#include <memory>

namespace varnel {

class IVarnelCommandLine;
class IVarnelConfig;
class IVarnelLogger;
class IVarnelSystem;
class IVarnelSplash;
class IVarnelWindow;
class IVarnelNotifier;
class IVarnelMessageBox;
class IVarnelProfiler;
class IVarnelInput;
class IVarnelSound;
class IVarnelGraphics;
class IVarnelTexture;
class IVarnelRenderer2D;
class IVarnelFont;
class IVarnelEffect;
class IVarnelAsset;
class IVarnelPeriphery;

class VarnelEngine {
 public:
  static constexpr int kServiceCount = 53;

  VarnelEngine();
  ~VarnelEngine();
  VarnelEngine(const VarnelEngine&) = delete;
  VarnelEngine& operator=(const VarnelEngine&) = delete;

  static VarnelEngine* Instance();

  static IVarnelCommandLine* GetCommandLine();
  static IVarnelConfig* GetConfig();
  static IVarnelLogger* GetLogger();
  static IVarnelSystem* GetSystem();
  static IVarnelSplash* GetSplash();
  static IVarnelWindow* GetWindow();
  static IVarnelNotifier* GetNotifier();
  static IVarnelMessageBox* GetMessageBox();
  static IVarnelProfiler* GetProfiler();
  static IVarnelInput* GetInput();
  static IVarnelSound* GetSound();
  static IVarnelGraphics* GetGraphics();
  static IVarnelTexture* GetTexture();
  static IVarnelRenderer2D* GetRenderer2D();
  static IVarnelFont* GetFont();
  static IVarnelEffect* GetEffect();
  static IVarnelAsset* GetAsset();
  // Any service by its place in the creation order (0..52); nullptr when absent.
  static void* GetService(int order);

  struct Services;

 private:
  std::unique_ptr<Services> services_;
};

}  // namespace varnel
