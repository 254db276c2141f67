#include "platform/SdlWindowContext.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include "base/Log.h"

namespace reef {

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height,
                                                           const GLContextAttributes& attributes) {
  std::unique_ptr<SdlWindowContext> context(new SdlWindowContext());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      REEF_LOG_ERROR("SdlWindowContext: cannot start SDL video: %s", SDL_GetError());
      return nullptr;
    }
    context->ownsVideoSubsystem_ = true;
  }
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.multisamples);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  context->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!context->window_) {
    REEF_LOG_ERROR("SdlWindowContext: cannot create the window: %s", SDL_GetError());
    return nullptr;
  }
  context->context_ = SDL_GL_CreateContext(context->window_);
  if (!context->context_) {
    REEF_LOG_ERROR("SdlWindowContext: cannot create a GLES 2.0 context: %s", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);
  if (!context->makeCurrent()) return nullptr;
  glViewport(0, 0, context->pixelWidth(), context->pixelHeight());
  return context;
}

SdlWindowContext::~SdlWindowContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideoSubsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowContext::makeCurrent() {
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    REEF_LOG_ERROR("SdlWindowContext: cannot make the context current: %s", SDL_GetError());
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void SdlWindowContext::swapBuffers() { SDL_GL_SwapWindow(window_); }

int SdlWindowContext::pixelWidth() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int SdlWindowContext::pixelHeight() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

}  // namespace reef
