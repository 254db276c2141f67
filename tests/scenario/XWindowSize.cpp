#include "scenario/XWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace scenario {

bool realWindowSize(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads libX11 privately and the tests do not link it: it is opened once more here.
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  using GetGeometry =
      int (*)(Display*, Window, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry"));
  if (!getGeometry) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace scenario
