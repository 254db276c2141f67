/*
 * Creates a GLES 2 context without any window or surface and gives it a framebuffer object to draw
 * into. create() sets up display, context and framebuffer in that order, each step relying on the
 * one before. When a step fails, the partly built object is destroyed, and its destructor releases
 * only what was made.
 */
#include "platform/EglHeadlessContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "base/Log.h"
#include "platform/GLExtensions.h"

namespace reef {

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::create(int width, int height,
                                                               const GLContextAttributes& attributes) {
  if (width <= 0 || height <= 0) {
    REEF_LOG_ERROR("EglHeadlessContext: invalid size %dx%d", width, height);
    return nullptr;
  }
  std::unique_ptr<EglHeadlessContext> context(new EglHeadlessContext());
  context->width_ = width;
  context->height_ = height;
  if (!context->initDisplay() || !context->initContext(attributes) || !context->initFramebuffer(attributes)) {
    return nullptr;
  }
  return context;
}

bool EglHeadlessContext::initDisplay() {
  // Client extensions are asked for before any display exists. The query returns null where EGL
  // does not support it, which hasExtension() treats as not available.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    REEF_LOG_ERROR("EglHeadlessContext: EGL_MESA_platform_surfaceless is not available");
    return false;
  }
  display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot initialise the surfaceless display (0x%x)", eglGetError());
    // Marks the display as unusable, so the destructor returns at once and makes no EGL calls on
    // it.
    display_ = EGL_NO_DISPLAY;
    return false;
  }
  if (!hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    REEF_LOG_ERROR("EglHeadlessContext: EGL_KHR_surfaceless_context is not available");
    return false;
  }
  return true;
}

bool EglHeadlessContext::initContext(const GLContextAttributes& attributes) {
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot bind the GLES API (0x%x)", eglGetError());
    return false;
  }
  // The surfaceless platform has no window configs; any GLES 2 config will do,
  // since pixels go to our own framebuffer object.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed with no match, so the count is tested too. The surface type of 0 lifts
  // EGL's default demand for window support, which would rule out every config here.
  if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) {
    REEF_LOG_ERROR("EglHeadlessContext: no GLES 2 config (0x%x)", eglGetError());
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot create a GLES 2 context (0x%x)", eglGetError());
    return false;
  }
  // Must happen before initFramebuffer(), whose GL calls need a current context.
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot make the context current (0x%x)", eglGetError());
    return false;
  }
  return true;
}

bool EglHeadlessContext::initFramebuffer(const GLContextAttributes& attributes) {
  return target_.create(width_, height_, attributes, "EglHeadlessContext");
}

EglHeadlessContext::~EglHeadlessContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  // Another context may be current by now, and the framebuffer's names can be deleted only in
  // their own.
  if (context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    target_.destroy();
  }
  // Unbound first, because EGL puts off destroying a context for as long as it is current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  // The display stays initialised: it is shared by every context of the
  // process, and terminating it unloads the driver, whose one-time
  // allocations would then show up as leaks that no module can be blamed for.
}

bool EglHeadlessContext::makeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot make the context current (0x%x)", eglGetError());
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
  return true;
}

// With no surface there is nothing to swap; this waits until the frame's drawing is complete.
void EglHeadlessContext::swapBuffers() { glFinish(); }

}  // namespace reef
