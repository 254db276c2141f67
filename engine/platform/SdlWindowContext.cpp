/*
 * Shows a game frame of fixed size in a desktop window through SDL and GLES 2.0. The game draws
 * into frame_, an offscreen framebuffer sized once from the window's first drawable size;
 * present() then draws its texture, letterboxed, into the window's own framebuffer. Setup has a
 * strict order: SDL video, GL attributes, window, context, frame, presenter; replaceContext()
 * repeats the last three. Outside present() frame_ is expected to be bound, so its callers bind it
 * again afterwards. Mouse points go back through the same letterbox.
 */
#include "platform/SdlWindowContext.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/Log.h"
#include "platform/Letterbox.h"
#include "render/Image.h"

namespace reef {
namespace {

// createPresenter() binds these locations to the shader's attribute names and present() feeds its
// vertex data to them, so both must use the same constants.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr int kMaxVertexAttributes = 8;

// Positions arrive already in clip space, so the viewport alone decides where the picture lands.
const char* kPresentVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
  v_texCoord = a_texCoord;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* kPresentFragmentShader = R"(
precision mediump float;
uniform sampler2D u_frame;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_frame, v_texCoord); }
)";

// Returns 0 on failure, which GL never uses as a shader name, so callers can test the result
// directly.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    REEF_LOG_ERROR("SdlWindowContext: the present shader does not compile: %s", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// SDL falls back to these when no window system answers: their window is a
// buffer of a fixed size that no resize reaches, so no game window at all.
bool isWindowless(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// SDL_GetHint also reads the SDL_VIDEODRIVER environment variable. An unset hint must not count as
// asking, although isWindowless() takes null for windowless; hence the separate test.
bool windowlessAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked && isWindowless(asked);
}

// A busy display server (Xvfb on a loaded machine) may refuse a connection
// for a moment; SDL then quietly picks a windowless driver. It is asked again
// for a while when the environment names a display.
bool startVideo(bool reportFailure) {
  // Without a named display there is nothing to wait for, and the first windowless answer is
  // final.
  const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const Uint32 deadline = SDL_GetTicks() + 5000;
  bool askedAgain = false;
  for (;;) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (reportFailure) REEF_LOG_ERROR("SdlWindowContext: cannot start SDL video: %s", SDL_GetError());
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!isWindowless(driver) || windowlessAskedFor()) return true;
    // SDL picks its driver only when video starts, so the subsystem must be shut down before the
    // next round can get a different one.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!displayNamed || SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
      if (reportFailure)
        REEF_LOG_ERROR("SdlWindowContext: no window system answered (SDL offers only its '%s' video driver)",
                       driver ? driver : "none");
      return false;
    }
    if (!askedAgain)
      REEF_LOG_INFO("SdlWindowContext: the display did not answer (SDL chose '%s'); asking again", driver);
    askedAgain = true;
    SDL_Delay(100);
  }
}

}  // namespace

// The result is in SDL's window units, ready to be passed to create(). When it returns false,
// width and height are untouched and the caller's own values still stand. Video that was not
// running before is stopped again, so create() later starts it and owns it.
bool SdlWindowContext::fittingSize(int aspectWidth, int aspectHeight, int& width, int& height) {
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // Quiet: create() reports a missing window system.
  if (!started && !startVideo(false)) return false;
  SDL_Rect usable{};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!known) return false;
  // Whole steps of the reduced aspect (2:3 for 640 x 960), so the size keeps
  // it exactly; 90 % leaves room for the title bar and the panels.
  const int divisor = std::gcd(aspectWidth, aspectHeight);
  const int stepWidth = aspectWidth / divisor, stepHeight = aspectHeight / divisor;
  // The tighter direction decides, and the cast rounds down to whole steps. For 640 x 960 on a
  // usable area of 1920 x 1041 the step is 2 x 3: height allows 312.3 steps and width 864, so 312
  // steps give 624 x 936. At least one step is kept, so the size is never zero.
  const int steps =
      std::max(1, static_cast<int>(std::min(0.9 * usable.h / stepHeight, 0.9 * usable.w / stepWidth)));
  width = stepWidth * steps;
  height = stepHeight * steps;
  return true;
}

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height,
                                                           const GLContextAttributes& attributes,
                                                           const WindowOptions& options) {
  // Every early return below destroys this half-built object, so the destructor has to cope with a
  // missing window or context.
  std::unique_ptr<SdlWindowContext> context(new SdlWindowContext());
  context->options_ = options;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (!startVideo(true)) return nullptr;
    // Only a context that started video stops it again; otherwise the subsystem belongs to someone
    // else.
    context->ownsVideoSubsystem_ = true;
  } else if (isWindowless(SDL_GetCurrentVideoDriver()) && !windowlessAskedFor()) {
    REEF_LOG_ERROR("SdlWindowContext: SDL video runs without a window system ('%s' driver)",
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
    return nullptr;
  }
  // This hint and the attributes below must be set before SDL_CreateWindow, because SDL chooses
  // the GL library and the window's pixel format from them.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
  // Depth and stencil live in the game's frame; the window only shows it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.multisamples);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  context->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!context->window_) {
    REEF_LOG_ERROR("SdlWindowContext: cannot create the window: %s", SDL_GetError());
    return nullptr;
  }
  // A small window must still show the whole game; below a quarter it is unplayable.
  SDL_SetWindowMinimumSize(context->window_, std::max(1, width / 4), std::max(1, height / 4));
  // With high DPI allowed, the drawable may have more pixels than the requested width and height.
  // The frame takes this size and keeps it; later resizes change only the letterbox around it.
  int frameWidth = 0, frameHeight = 0;
  SDL_GL_GetDrawableSize(context->window_, &frameWidth, &frameHeight);
  // Each step needs the one before: the frame and the presenter need a current context, and
  // makeCurrent() comes last so that the frame is left bound for the game.
  if (!context->createContext() ||
      !context->frame_.create(frameWidth, frameHeight, attributes, "SdlWindowContext") ||
      !context->createPresenter() || !context->makeCurrent()) {
    return nullptr;
  }
  return context;
}

// The context attributes SDL was given in create() still hold.
bool SdlWindowContext::createContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    REEF_LOG_ERROR("SdlWindowContext: cannot create a GLES 2.0 context: %s", SDL_GetError());
    return false;
  }
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
  // this one. A driver may refuse it; the window then works without waiting for the display.
  SDL_GL_SetSwapInterval(1);
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    REEF_LOG_ERROR("SdlWindowContext: cannot make the context current: %s", SDL_GetError());
    return false;
  }
  return true;
}

// The window survives; the context and the GL objects made in this class are replaced. The caller
// must restore its own GL resources afterwards. After false the object can no longer draw.
bool SdlWindowContext::replaceContext(const GLContextAttributes& attributes) {
  // The game's frame keeps its size: the new one is made as the old one was.
  const int frameWidth = frame_.width(), frameHeight = frame_.height();
  // GL names mean something only in their own context, so they are deleted only if the old one can
  // be made current.
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0) {
    frame_.destroy();
    if (presentProgram_) glDeleteProgram(presentProgram_);
  }
  // Cleared even when nothing was deleted: if a later step fails, the destructor must not delete
  // an old name in the new context.
  presentProgram_ = 0;
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  return createContext() && frame_.create(frameWidth, frameHeight, attributes, "SdlWindowContext") &&
         createPresenter() && makeCurrent();
}

bool SdlWindowContext::createPresenter() {
  const GLuint vertex = compile(GL_VERTEX_SHADER, kPresentVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kPresentFragmentShader);
  if (!vertex || !fragment) return false;
  presentProgram_ = glCreateProgram();
  glAttachShader(presentProgram_, vertex);
  glAttachShader(presentProgram_, fragment);
  // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
  glBindAttribLocation(presentProgram_, kPositionAttribute, "a_position");
  glBindAttribLocation(presentProgram_, kTexCoordAttribute, "a_texCoord");
  glLinkProgram(presentProgram_);
  // The shaders are only marked for deletion here; GL keeps them while they are attached and frees
  // them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(presentProgram_, GL_LINK_STATUS, &linked);
  if (!linked) {
    REEF_LOG_ERROR("SdlWindowContext: the present shader does not link");
    return false;
  }
  // glUniform1i writes to the program in use. The sampler value 0 matches GL_TEXTURE0 in present()
  // and stays with the program, so it is set just once.
  glUseProgram(presentProgram_);
  glUniform1i(glGetUniformLocation(presentProgram_, "u_frame"), 0);
  glUseProgram(0);
  return true;
}

SdlWindowContext::~SdlWindowContext() {
  // GL objects go first, while their context is current, then the context, the window and SDL
  // video. frame_ is destroyed explicitly because its own destructor runs after this body, when
  // the context is already gone.
  if (context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0) {
    frame_.destroy();
    if (presentProgram_) glDeleteProgram(presentProgram_);
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideoSubsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowContext::makeCurrent() {
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    REEF_LOG_ERROR("SdlWindowContext: cannot make the context current: %s", SDL_GetError());
    return false;
  }
  // The game draws into the frame, not into framebuffer 0, which is the window itself.
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
  return true;
}

void SdlWindowContext::swapBuffers() {
  present();
  SDL_GL_SwapWindow(window_);
  // present() leaves the window's framebuffer bound; without this the next game frame would be
  // drawn straight into the window.
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
}

Image SdlWindowContext::readWindowPixels() {
  // The back buffer's content is undefined after a swap, so the picture is drawn afresh and read
  // before any swap. This works because present() leaves framebuffer 0 bound.
  present();
  int width = 0, height = 0;
  drawableSize(width, height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // RGBA rows are always a multiple of four bytes, so this alignment adds no padding and the
  // buffer size above is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
  Image image(width, height, std::move(pixels));
  // GL delivers the bottom row first.
  image.flipVertically();
  return image;
}

// The renderer sets every piece of GL state it relies on at the start of each
// flush, so drawing here needs no saving and restoring.
void SdlWindowContext::present() {
  int windowWidth = 0, windowHeight = 0;
  drawableSize(windowWidth, windowHeight);
  const PixelRect box = letterboxRect(frame_.width(), frame_.height(), windowWidth, windowHeight);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // glClear obeys the scissor rectangle, so a leftover one would leave parts of the bars
  // unpainted.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(options_.barRed, options_.barGreen, options_.barBlue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear covered the whole window; the quad fills only this box. A 640 x 960 frame in a 1280
  // x 960 window gets a box at x = 320 with a bar of 320 pixels on each side.
  glViewport(box.x, box.y, box.width, box.height);

  // Each vertex is x, y, u, v, in triangle strip order. Texture v = 0 is the frame's bottom row
  // and goes to the bottom of the box, so nothing is flipped.
  static const GLfloat kQuad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
  // With no buffer bound, the attribute pointers below are read as plain memory addresses;
  // otherwise they would be taken as offsets into that buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // An array the renderer left enabled could still be fetched during this draw, from memory that
  // is no longer valid.
  for (GLuint attribute = 0; attribute < kMaxVertexAttributes; ++attribute)
    glDisableVertexAttribArray(attribute);
  glUseProgram(presentProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame_.colorTexture());
  glEnableVertexAttribArray(kPositionAttribute);
  glEnableVertexAttribArray(kTexCoordAttribute);
  glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), kQuad);
  glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), kQuad + 2);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(kPositionAttribute);
  glDisableVertexAttribArray(kTexCoordAttribute);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// What the GL surface really is: SDL's own figure is what it asked the window
// system for, which a window manager may refuse (full screen on an X server
// without one) or grant late.
void SdlWindowContext::drawableSize(int& width, int& height) const {
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint w = 0, h = 0;
  if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
      eglQuerySurface(display, surface, EGL_WIDTH, &w) && eglQuerySurface(display, surface, EGL_HEIGHT, &h) &&
      w > 0 && h > 0) {
    width = w;
    height = h;
    return;
  }
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

Vec2 SdlWindowContext::windowPointToFrame(int x, int y) const {
  int windowWidth = 1, windowHeight = 1, sdlWidth = 1, sdlHeight = 1, drawableWidth = 1, drawableHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &sdlWidth, &sdlHeight);
  drawableSize(drawableWidth, drawableHeight);
  // Mice report window points (SDL's pixels per point), the letterbox is laid out in drawable pixels.
  const float px = static_cast<float>(x) * sdlWidth / std::max(windowWidth, 1);
  const float py = static_cast<float>(y) * sdlHeight / std::max(windowHeight, 1);
  return reef::windowPointToFrame(px, py, frame_.width(), frame_.height(), drawableWidth, drawableHeight);
}

void SdlWindowContext::toggleFullscreen() {
  // The state is asked of SDL each time rather than remembered, so it stays right when full screen
  // was entered or left by other means.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    REEF_LOG_ERROR("SdlWindowContext: cannot %s full screen: %s", full ? "leave" : "enter", SDL_GetError());
  }
}

void SdlWindowContext::setIcon(const Image& image) {
  if (image.empty()) return;
  // SDL wants straight alpha; images keep theirs premultiplied.
  std::vector<uint8_t> pixels(image.data(),
                              image.data() + static_cast<size_t>(image.width()) * image.height() * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const int alpha = pixels[i + 3];
    // Alpha 0 would divide by zero, and at 255 both forms are equal. Otherwise a stored 64 at
    // alpha 128 becomes 64 * 255 / 128 = 127; the cap catches colours larger than their alpha.
    if (alpha == 0 || alpha == 255) continue;
    for (int c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<uint8_t>(std::min(255, pixels[i + c] * 255 / alpha));
  }
  // The surface borrows the pixels without copying them, so the vector must outlive it.
  // SDL_SetWindowIcon makes its own copy, which is why the surface can be freed right after.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width(), image.height(), 32,
                                                            image.width() * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    REEF_LOG_ERROR("SdlWindowContext: cannot make the window icon: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

}  // namespace reef
