// Services the container creates but this program does not use (sensors, networking, 3D, ...).
// They keep their place in the creation order; the few that start at all do so quietly.
#pragma once

namespace varnel {

class IVarnelPeriphery {
 public:
  virtual ~IVarnelPeriphery() = default;
  virtual bool init() { return true; }
};

#define VARNEL_PERIPHERY(Name) \
  class Name : public IVarnelPeriphery {};

VARNEL_PERIPHERY(CFileMonitor)
VARNEL_PERIPHERY(CGDIPlus)
VARNEL_PERIPHERY(CObjectDetection)
VARNEL_PERIPHERY(CQR)
VARNEL_PERIPHERY(CSoundTouch)
VARNEL_PERIPHERY(CFFT)
VARNEL_PERIPHERY(CInternet)
VARNEL_PERIPHERY(CNetwork)
VARNEL_PERIPHERY(CMidi)
VARNEL_PERIPHERY(CClipboard)
VARNEL_PERIPHERY(CDragdrop)
VARNEL_PERIPHERY(CDialog)
VARNEL_PERIPHERY(CSpeech)
VARNEL_PERIPHERY(CIME)
VARNEL_PERIPHERY(CKinectV1)
VARNEL_PERIPHERY(CKinectV2)
VARNEL_PERIPHERY(CTobiiEyeX)
VARNEL_PERIPHERY(CMediaPlayer)
VARNEL_PERIPHERY(CD3D11Shader)
VARNEL_PERIPHERY(CD3D11InputLayout)
VARNEL_PERIPHERY(CFullScreenTriangle)
VARNEL_PERIPHERY(CGUI)
VARNEL_PERIPHERY(CCursor)
VARNEL_PERIPHERY(CWebcam)
VARNEL_PERIPHERY(CMeshD3D11)
VARNEL_PERIPHERY(CPrimitive)
VARNEL_PERIPHERY(CModel)
VARNEL_PERIPHERY(CD3D11DeferredRenderer)
VARNEL_PERIPHERY(CD3D11ForwardRenderer)
VARNEL_PERIPHERY(CD3D11ShadowRenderer)
VARNEL_PERIPHERY(CPostEffect)
VARNEL_PERIPHERY(CApplicationUtility)
VARNEL_PERIPHERY(CAddon)

#undef VARNEL_PERIPHERY

// Processor features: logs what it finds and registers the SIMD levels the image code may use.
class CSIMD : public IVarnelPeriphery {
 public:
  bool init() override;
  int sseLevel() const { return sse_; }
  int avxLevel() const { return avx_; }

 private:
  int sse_ = 20;
  int avx_ = 0;
  int currentSse_ = 20;
  int currentAvx_ = 0;
};

// Media Foundation stands for the platform's AAC/WMA decoder; Linux has none to offer.
class CMF : public IVarnelPeriphery {
 public:
  bool init() override;
};

// The MP3 decoder library in use.
class CMP3 : public IVarnelPeriphery {
 public:
  bool init() override;
};

// The command line split into arguments.
class IVarnelCommandLine {
 public:
  virtual ~IVarnelCommandLine() = default;
};

}  // namespace varnel
