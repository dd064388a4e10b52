// Os.hpp in the browser, beside the POSIX part in engine/platform/posix/Os.cpp (Emscripten's
// POSIX layer over its virtual file system). The game's folder is /lanternfall (the page makes
// it); its "Save" folder lives in the browser's IndexedDB and is copied there after every write.
#include "engine/platform/Os.hpp"

#include <emscripten.h>

namespace varnel::os {

// ---- the process -------------------------------------------------------------------------------

std::string ExecutableFile() { return "/lanternfall/lanternfall"; }

// The browser's heap is one growing block; nothing to tune.
void TuneAllocator() {}

// ---- modules -----------------------------------------------------------------------------------

std::string ModuleFileName(std::string_view stem) { return std::string(stem) + ".wasm"; }

void* LoadModule(const std::filesystem::path&, std::string& error) {
  error = "the browser build loads no modules";
  return nullptr;
}

void* ModuleSymbol(void*, const char*) { return nullptr; }

// ---- durable files -------------------------------------------------------------------------------

// The page mounted the save folder from IndexedDB; the copy back runs in the background, one
// at a time, and a write made meanwhile asks for one more.
EM_JS(void, varnel_persist, (), {
  if (!Module.lanternfallPersist) return;
  Module.lanternfallPersist();
});

void Persist() { varnel_persist(); }

// A download of the file under its own name.
EM_JS(void, varnel_offer, (const char* path), {
  try {
    var name = UTF8ToString(path);
    var bytes = FS.readFile(name);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {
      type:
        'image/png'
    }));
    link.download = name.split('/').pop();
    document.body.appendChild(link);
    link.click();
    setTimeout(
        function() {
          URL.revokeObjectURL(link.href);
          link.remove();
        },
        1000);
  } catch (e) {
    console.warn('Lanternfall: the file could not be offered for download: ' + e);
  }
});

void Offer(const std::filesystem::path& path) { varnel_offer(path.c_str()); }

}  // namespace varnel::os
