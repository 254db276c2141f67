// The X window's own size, asked of the X server: SDL reports the size it
// asked for, which a window manager may refuse or grant late. Apart from
// the tests because X11's headers define names (None, Bool) that clash.
#pragma once

struct SDL_Window;

namespace scenario {

// False when the window is not an X11 window.
bool realWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace scenario
