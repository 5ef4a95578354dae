#include "engine/platform/library_noise.h"

#include <dlfcn.h>

namespace vellicor::engine {

namespace {

// The handler's type as libasound declares it (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void drop_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quiet_sound_library_errors() {
  static bool done = false;
  if (done) return;
  done = true;
  // Kept open for the run: the handler lives in the library SDL will use.
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
    set(drop_alsa_error);
}

}  // namespace vellicor::engine
