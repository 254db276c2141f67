/*
 * Runs an application from launch to teardown. It makes a GL view (an SDL window or a headless EGL
 * context), starts audio, lets the application launch, then hands control to a drive callback, a
 * script or the window loop. In the window loop, SDL events become touches, keys and lifecycle
 * changes, and then a frame updates the director, draws its running scene and swaps buffers.
 * prepareEnvironment() has to come before run(), which gives up when the resource root is
 * unusable. The background flag halts frames, and loseContext() can replace the GL context while
 * the scene lives on.
 */
#include "platform/AppRunner.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "anim/LayoutNodeFactories.h"
#include "audio/AudioBackends.h"
#include "audio/AudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "input/EventDispatcher.h"
#include "platform/Application.h"
#include "platform/EglHeadlessContext.h"
#include "platform/GLContext.h"
#include "platform/OffscreenFramebuffer.h"
#include "platform/SdlWindowContext.h"
#include "render/GLResource.h"
#include "render/GlyphAtlas.h"
#include "render/Image.h"
#include "render/ProgramCache.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
#include "scene/Scene.h"

namespace fs = std::filesystem;

namespace reef {
namespace {

// Set at the start of run() and cleared at its end. The destructor clears it too, which covers the
// early returns of run().
AppRunner* currentRunner = nullptr;

// The /proc link gives the real binary whatever the working directory or the spelling of argv0.
// Only if it cannot be read is argv0 resolved against the working directory.
std::string executableFolder(const std::string& argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0, error);
  return self.parent_path().string();
}

// The folder that holds res/ (or an asset pack): --assets, $LAGOONA_ASSETS, or the build tree's
// assets next to the binary's folder (build/release/lagoona -> build/assets).
std::string findAssetsFolder(const RunOptions& options, const std::string& executablePath) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("LAGOONA_ASSETS"); env && *env) return env;
  const fs::path folder = executableFolder(executablePath);
  // For build/release/lagoona this tries build/release/assets, then build/assets. Only a folder
  // with an unpacked res/ inside is accepted.
  for (const fs::path& candidate : {folder / "assets", folder.parent_path() / "assets"}) {
    std::error_code error;
    if (fs::is_directory(candidate / "res", error)) return candidate.string();
  }
  // Nothing was found, but a path is still returned, so that the error in prepareEnvironment() can
  // name where the assets were expected.
  return (folder.parent_path() / "assets").string();
}

}  // namespace

// GL objects belong to the context that made them: a new view starts with
// empty caches, and the caches must not outlive the view.
static void releaseGLCaches() {
  SpriteFrameCache::instance().removeAllSpriteFrames();
  GlyphAtlas::instance().clear();
  TextureCache::instance().removeAllTextures();
  ProgramCache::instance().removeAll();
}

AppRunner::AppRunner(RunOptions options) : options_(std::move(options)) {}

AppRunner::~AppRunner() {
  if (currentRunner == this) currentRunner = nullptr;
}

AppRunner* AppRunner::current() { return currentRunner; }

// Sets state for the whole process: logging, resource root, writable path, random seed and layout
// factories. A missing asset tree is only logged here.
void AppRunner::prepareEnvironment(const RunOptions& options, const std::string& executablePath) {
  setDebugLogging(options.verbose);
  const std::string assets = findAssetsFolder(options, executablePath);
  FileUtils::instance().setResourceRoot(assets);
  // A broken pack has said what is wrong with it.
  if (FileUtils::instance().isResourceRootUsable() && !FileUtils::instance().isResourceFolder("res")) {
    REEF_LOG_ERROR("no asset tree at %s (build it with the assets target, or pass --assets)", assets.c_str());
  }
  if (!options.dataDir.empty()) {
    FileUtils::createDirectories(options.dataDir);
    // Made absolute, so that a later change of working directory does not move the saved data.
    FileUtils::instance().setWritablePath(fs::absolute(options.dataDir).string());
  }
  // A given seed makes std::rand repeat its sequence from run to run. Without one the seed is the
  // time in whole seconds.
  std::srand(options.seed.value_or(static_cast<unsigned>(std::time(nullptr))));
  registerAnimLayoutFactories();
}

// Returns false when no context could be made or made current. The attributes are kept in a member
// because loseContext() needs the same ones for the replacement context.
bool AppRunner::createView(Application& application) {
  attributes_ = std::make_unique<GLContextAttributes>();
  GLContextAttributes& attributes = *attributes_;
  application.initGLContextAttrs(attributes);
  if (options_.headless) {
    context_ = EglHeadlessContext::create(options_.width, options_.height, attributes);
  } else {
    context_ = createWindow(application, attributes);
  }
  if (!context_ || !context_->makeCurrent()) {
    REEF_LOG_ERROR("cannot create the %s view", options_.headless ? "headless" : "window");
    return false;
  }
  releaseGLCaches();
  if (options_.headless) {
    // The same depth and stencil as the screen, so that one-pixel frames run the same GL.
    pixelSink_ = std::make_unique<OffscreenFramebuffer>();
    // Without the sink a headless run still works: advanceFrame() sees the null pointer and draws
    // each frame at full size.
    if (!pixelSink_->create(1, 1, attributes, "AppRunner")) pixelSink_.reset();
    context_->makeCurrent();
  }
  renderer_ = std::make_unique<Renderer>();
  // Taken from the context, not from the options, because the window may have been given another
  // size than the one requested.
  Director::instance().setFrameSize(
      {static_cast<float>(context_->pixelWidth()), static_cast<float>(context_->pixelHeight())});
  return true;
}

std::unique_ptr<GLContext> AppRunner::createWindow(Application& application,
                                                   const GLContextAttributes& attributes) {
  WindowLook look;
  application.initWindowLook(look);
  int width = options_.width, height = options_.height;
  // A fixed size is used as requested. Otherwise the window is fitted, and if that fails both
  // values are set back to the requested ones, whatever the call left in them.
  if (!options_.sizeFixed && !SdlWindowContext::fittingSize(options_.width, options_.height, width, height)) {
    width = options_.width;
    height = options_.height;
  }
  WindowOptions window;
  window.resizable = !options_.sizeFixed;
  window.barRed = look.barRed, window.barGreen = look.barGreen, window.barBlue = look.barBlue;
  auto context = SdlWindowContext::create("Lagoona", width, height, attributes, window);
  if (context && !look.iconFile.empty()) {
    // The icon is optional: if it does not load, the window opens without it.
    Image icon;
    if (icon.initWithFile(look.iconFile)) context->setIcon(icon);
  }
  return context;
}

int AppRunner::run(Application& application) { return run(application, nullptr); }

// Returns 1 when the resources, the view or the launch fail, otherwise the code of whatever drove
// the run. A non-empty drive takes the place of the script and the window loop.
int AppRunner::run(Application& application, const Drive& drive) {
  if (!FileUtils::instance().isResourceRootUsable()) return 1;
  currentRunner = this;
  application_ = &application;
  if (!createView(application)) return 1;
  installAudioBackend(options_.headless);
  if (!application.applicationDidFinishLaunching()) {
    REEF_LOG_ERROR("the application did not start");
    return 1;
  }
  AutomationDriver driver(*this);
  AutomationDriver::setDumpSection("app", [this] { return lifecycleJson(); });
  const int exitCode = drive ? drive(driver) : runScriptOrWindow(driver);
  // The section's callback captures this runner, so it must be gone before the runner is.
  AutomationDriver::setDumpSection("app", nullptr);
  // A run may end in the background. Left set, the flag would make advanceFrame() do nothing in a
  // later run of this runner.
  background_ = false;
  // Teardown goes from users to what they use: the director's state first, then the caches,
  // renderer and sink while their GL context still exists, and the context last.
  Director::instance().reset();
  uninstallAudioBackend();
  releaseGLCaches();
  renderer_.reset();
  if (pixelSink_) pixelSink_->destroy();
  pixelSink_.reset();
  context_.reset();
  currentRunner = nullptr;
  return exitCode;
}

// Returns 2 for a headless run without a script, since nothing would drive it.
int AppRunner::runScriptOrWindow(AutomationDriver& driver) {
  if (!options_.headless) return runWindowed(driver);
  if (options_.scriptFile.empty()) {
    std::fprintf(stderr, "--headless needs --script FILE\n%s", RunOptions::usage());
    return 2;
  }
  return driver.runScriptFile(options_.scriptFile);
}

// A script runs first. The window then stays open for normal use, unless the script failed or
// asked to quit.
int AppRunner::runWindowed(AutomationDriver& driver) {
  if (!options_.scriptFile.empty()) {
    const int code = driver.runScriptFile(options_.scriptFile);
    if (code != 0 || driver.quitRequested()) return code;
  }
  using Clock = std::chrono::steady_clock;
  // Started after the script, so that the script's running time is not counted in the first frame.
  auto last = Clock::now();
  while (!quitRequested_) {
    // In the background nothing is drawn: sleep until the window system speaks.
    if (background_) SDL_WaitEvent(nullptr);
    // SDL_WaitEvent(nullptr) leaves the event in the queue, so it is handled here. It may change
    // background_, hence the second test below.
    pollWindowEvents(*application_);
    if (background_) {
      // Keeps the clock moving while away, so the first frame after the return does not count the
      // absence.
      last = Clock::now();
      continue;
    }
    const auto now = Clock::now();
    // A long stall (a breakpoint, a dragged window) must not jump the game ahead.
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    // Takes the real time, not the capped step: after a stall of 2 s the game advances 0.1 s and
    // the other 1.9 s are dropped, not caught up later.
    last = now;
    advanceFrame(dt);
    const auto frameEnd = last + std::chrono::duration<float>(Director::instance().getAnimationInterval());
    std::this_thread::sleep_until(frameEnd);
  }
  return 0;
}

// Empties the SDL queue. Needs a window: the window loop runs only with one, and
// pumpWindowEvents() checks for it.
void AppRunner::pollWindowEvents(Application& application) {
  Director& director = Director::instance();
  EventDispatcher& dispatcher = director.getEventDispatcher();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        // Moves count only while the left button is down, as a finger that is not on the screen
        // sends nothing.
        if (event.type == SDL_MOUSEMOTION && !mouseDown_) break;
        // The type is tested first because SDL_Event is a union: its button part is valid only for
        // button events.
        if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) break;
        const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
        const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
        // Two steps: window points to frame pixels, then pixels to the design coordinates that
        // touches use.
        const Vec2 pixel = window()->windowPointToFrame(x, y);
        const Vec2 design = director.windowToDesign(pixel);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          mouseDown_ = true;
          dispatcher.dispatchTouch(TouchPhase::Began, 0, design);
        } else if (event.type == SDL_MOUSEBUTTONUP) {
          mouseDown_ = false;
          dispatcher.dispatchTouch(TouchPhase::Ended, 0, design);
        } else {
          dispatcher.dispatchTouch(TouchPhase::Moved, 0, design);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11 && event.type == SDL_KEYDOWN && !event.key.repeat) {
          window()->toggleFullscreen();
          break;
        }
        // All three keys act as the back key; keys not handled here are dropped.
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
          // Key repeat is dropped, so a held key gives one press and one release.
          if (event.type == SDL_KEYDOWN && event.key.repeat) break;
          dispatcher.dispatchKey(KeyCode::Back, event.type == SDL_KEYDOWN);
        }
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
          enterBackground();
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                   event.window.event == SDL_WINDOWEVENT_SHOWN ||
                   event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          // Also arrives when the app never left, for instance when the window is maximized;
          // enterForeground() then changes nothing.
          enterForeground();
        }
        break;
      default:
        break;
    }
  }
}

void AppRunner::pumpWindowEvents() {
  if (window() && application_) pollWindowEvents(*application_);
}

// The cast holds because createView() makes an SdlWindowContext whenever the run is not headless.
// Null before the view exists.
SdlWindowContext* AppRunner::window() const {
  return options_.headless ? nullptr : static_cast<SdlWindowContext*>(context_.get());
}

namespace {

using FrameClock = std::chrono::steady_clock;

// The part of a frame that preloaded pictures may take for their upload.
constexpr double kPreloadUploadMs = 3;

double millisecondsSince(FrameClock::time_point start) {
  return std::chrono::duration<double, std::milli>(FrameClock::now() - start).count();
}

// CPU time of the calling thread alone: sleeping, waiting and the work of other threads are not in
// it.
double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

// Returns false only before an application is set; a repeated call changes nothing and returns
// true. Touches are cancelled before the application is told, so its listeners have let go by
// then.
bool AppRunner::enterBackground() {
  if (!application_) return false;
  if (background_) return true;
  background_ = true;
  Director::instance().getEventDispatcher().cancelAllTouches();
  // Otherwise later mouse motion would still be sent as moves of the touch just cancelled.
  mouseDown_ = false;
  application_->applicationDidEnterBackground();
  AudioEngine::instance().setOutputPaused(true);
  // A phone may end a backgrounded app without another word.
  SettingsStore::instance().flush();
  // ... or take its GL context: what was painted is kept on the CPU meanwhile.
  if (context_ && context_->makeCurrent()) GLResources::saveContents();
  return true;
}

bool AppRunner::enterForeground() {
  if (!application_) return false;
  if (!background_) return true;
  background_ = false;
  GLResources::discardSavedContents();  // the context stayed (or came back already)
  AudioEngine::instance().setOutputPaused(false);
  // Comes before the redraw, which draws nothing while the director is stopped: an application
  // that stopped it on leaving can start it again here.
  application_->applicationWillEnterForeground();
  if (redrawOnForeground_) {
    // The context was replaced while away: the moment it left is shown again at once.
    redrawOnForeground_ = false;
    FrameFigures unrecorded;
    // Calls drawFrame() rather than advanceFrame(), so no game time passes and no figures are
    // recorded.
    drawFrame(unrecorded, threadCpuMilliseconds(), true);
  }
  return true;
}

// Replaces the GL context while scene and renderer stay. The order matters: save contents from the
// old context, mark its objects lost, make the new context, then recreate the objects in it.
// Returns false if there is no view yet or no new context could be made.
bool AppRunner::loseContext() {
  if (!context_ || !renderer_ || !attributes_) return false;
  // The contents go first, as when the app leaves the screen (kept from then if it has).
  if (context_->makeCurrent()) GLResources::saveContents();
  GLResources::contextLost();
  bool remade = false;
  if (SdlWindowContext* window = this->window()) {
    // The window swaps its context in place, so the context_ object stays the same; the headless
    // branch builds a new one.
    remade = window->replaceContext(*attributes_);
  } else {
    // Read before the reset, which destroys the object that knows the size.
    const int width = context_->pixelWidth(), height = context_->pixelHeight();
    context_.reset();
    context_ = EglHeadlessContext::create(width, height, *attributes_);
    remade = context_ && context_->makeCurrent();
  }
  if (!remade) {
    REEF_LOG_ERROR("cannot make a new GL context after losing the old one");
    return false;
  }
  GLResources::recreate();
  ++contextsLost_;
  // A new context shows nothing until drawn: the same moment is drawn again
  // at once, or when the app comes back.
  if (background_) {
    redrawOnForeground_ = true;
  } else {
    FrameFigures unrecorded;
    drawFrame(unrecorded, threadCpuMilliseconds(), true);
  }
  return true;
}

std::string AppRunner::lifecycleJson() const {
  // Large enough: 67 characters of fixed text, two words of at most 5 and two counters of at most
  // 20 digits make 117.
  char json[200];
  std::snprintf(json, sizeof json,
                "{\"background\":%s,\"audioOutputPaused\":%s,\"framesDrawn\":%llu,\"contextsLost\":%llu}",
                background_ ? "true" : "false", AudioEngine::instance().isOutputPaused() ? "true" : "false",
                static_cast<unsigned long long>(framesDrawn_),
                static_cast<unsigned long long>(contextsLost_));
  return json;
}

void AppRunner::advanceFrame(float dt) {
  // The frame loop stands still in the background: no update, no draw.
  if (background_) return;
  Director& director = Director::instance();
  FrameFigures figures;
  const auto start = FrameClock::now();
  const double threadCpuStart = threadCpuMilliseconds();
  // Counts toward updateMs, as the clock is already running.
  if (director.isAnimating()) TextureCache::instance().uploadDecoded(kPreloadUploadMs);
  director.mainLoop(dt);
  figures.updateMs = millisecondsSince(start);
  // Covers the update alone. If drawFrame() draws, it replaces this with the total since
  // threadCpuStart.
  figures.threadCpuMs = threadCpuMilliseconds() - threadCpuStart;
  // Only a headless run has a sink, so a window always draws to the screen.
  drawFrame(figures, threadCpuStart, drawing_ == FrameDrawing::EveryFrame || !pixelSink_);
  director.endFrame();
  if (director.isAnimating()) FrameStats::instance().record(figures);
}

// Draws the scene as it stands, without advancing it. threadCpuStart is the caller's starting
// point, so the CPU figure can include work done before this call.
void AppRunner::drawFrame(FrameFigures& figures, double threadCpuStart, bool onScreen, bool evenWhenStopped) {
  Director& director = Director::instance();
  // A stopped frame loop (the app in the background) draws nothing new.
  if (!renderer_ || !context_ || (!director.isAnimating() && !evenWhenStopped)) return;
  context_->makeCurrent();
  if (!onScreen) glBindFramebuffer(GL_FRAMEBUFFER, pixelSink_->framebuffer());
  auto start = FrameClock::now();
  // The sink is one pixel in size: the scene is visited and its draw calls issued as usual, but
  // hardly any pixels are filled.
  renderer_->beginFrame(onScreen ? context_->pixelWidth() : 1, onScreen ? context_->pixelHeight() : 1,
                        director.getProjection());
  if (Scene* scene = director.getRunningScene()) scene->visit(*renderer_, Mat4::identity(), 0);
  figures.visitMs = millisecondsSince(start);
  start = FrameClock::now();
  renderer_->endFrame();
  // Leaves the sink, so that the view's own framebuffer is bound again.
  if (!onScreen) context_->makeCurrent();
  // Tells saveScreenshot() whether the view holds the latest frame or only the sink does.
  screenCurrent_ = onScreen;
  figures.renderMs = millisecondsSince(start);
  figures.drawCalls = renderer_->drawCallsLastFrame();
  figures.quads = renderer_->quadsLastFrame();
  figures.threadCpuMs = threadCpuMilliseconds() - threadCpuStart;
  context_->swapBuffers();
  // Counts each frame drawn, including sink frames and the unrecorded ones for redraws and
  // screenshots.
  ++framesDrawn_;
}

bool AppRunner::saveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  // The last frame when it went to the screen; otherwise (nothing drawn yet,
  // or OnRead drawing) the current state drawn now, as a frame of its own
  // that the figures do not count.
  Image image = screenCurrent_ ? renderer_->readFramebuffer() : Image();
  if (image.empty()) {
    FrameFigures unrecorded;
    // A stopped director is overridden only in OnRead mode with a stale screen. Drawing sets
    // screenCurrent_, so a second screenshot before the next frame can read the same picture back.
    drawFrame(unrecorded, threadCpuMilliseconds(), true, !screenCurrent_ && drawing_ == FrameDrawing::OnRead);
    image = renderer_->readFramebuffer();
  }
  return image.saveToFile(path);
}

// Ignored for a window, which has to show its frames.
void AppRunner::setFrameDrawing(FrameDrawing drawing) {
  if (options_.headless) drawing_ = drawing;
}

}  // namespace reef
