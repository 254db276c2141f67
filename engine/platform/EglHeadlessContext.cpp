#include "platform/EglHeadlessContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "base/Log.h"

namespace reef {

namespace {

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  }
  return false;
}

}  // namespace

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
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    REEF_LOG_ERROR("EglHeadlessContext: EGL_MESA_platform_surfaceless is not available");
    return false;
  }
  display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot initialise the surfaceless display (0x%x)", eglGetError());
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
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    REEF_LOG_ERROR("EglHeadlessContext: cannot make the context current (0x%x)", eglGetError());
    return false;
  }
  return true;
}

bool EglHeadlessContext::initFramebuffer(const GLContextAttributes& attributes) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool rgba8 =
      hasExtension(extensions, "GL_OES_rgb8_rgba8") || hasExtension(extensions, "GL_ARM_rgba8");
  const bool packedDepthStencil = hasExtension(extensions, "GL_OES_packed_depth_stencil");

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, rgba8 ? GL_RGBA8_OES : GL_RGBA4, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);

  if (attributes.depthBits > 0 || attributes.stencilBits > 0) {
    glGenRenderbuffers(1, &depthStencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    if (packedDepthStencil) {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    }
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    REEF_LOG_ERROR("EglHeadlessContext: offscreen framebuffer incomplete (0x%x)", status);
    return false;
  }
  glViewport(0, 0, width_, height_);
  return true;
}

EglHeadlessContext::~EglHeadlessContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  if (context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthStencilBuffer_) glDeleteRenderbuffers(1, &depthStencilBuffer_);
  }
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
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void EglHeadlessContext::swapBuffers() { glFinish(); }

}  // namespace reef
