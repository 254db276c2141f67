/*
 * Gives a texture a framebuffer object so that it can be drawn into. Creation makes the empty
 * texture, attaches it and clears it; after a lost context only the attaching step runs again, on
 * the texture already held. Code here that binds a framebuffer puts the caller's binding back when
 * its scope ends.
 */
#include "render/RenderTarget.h"

#include "base/Log.h"

namespace reef {

namespace {

// Keeps whatever framebuffer the caller had bound.
class FramebufferBindingGuard {
 public:
  FramebufferBindingGuard() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_); }
  ~FramebufferBindingGuard() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_)); }

 private:
  GLint previous_ = 0;
};

}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
  auto* target = new RenderTarget();
  return autoreleasedIfInitialized(target, target->init(width, height));
}

bool RenderTarget::init(int width, int height) {
  if (width <= 0 || height <= 0) {
    REEF_LOG_ERROR("RenderTarget: invalid size %dx%d", width, height);
    return false;
  }
  texture_ = RefPtr<Texture2D>(Texture2D::createEmpty(width, height));
  if (!texture_) return false;
  // The size is stored before attach(), whose error line prints it.
  width_ = width;
  height_ = height;
  if (!attach()) return false;
  clearImmediately({0, 0, 0, 0});
  return true;
}

bool RenderTarget::attach() {
  FramebufferBindingGuard guard;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name(), 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    REEF_LOG_ERROR("RenderTarget: %dx%d framebuffer incomplete (0x%x)", width_, height_, status);
    return false;
  }
  return true;
}

// The texture (a resource of its own) has its pixels back already.
void RenderTarget::recreate() {
  if (texture_) attach();
}

RenderTarget::~RenderTarget() {
  // After forgetContext() the name is 0, so a framebuffer that went with its context is not
  // deleted by a stale name.
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

Mat4 RenderTarget::projection() const {
  return Mat4::orthographic(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1024, 1024);
}

void RenderTarget::clearImmediately(const Color4F& color) {
  FramebufferBindingGuard guard;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The scissor test also limits glClear, so it is switched off to reach the whole target and put
  // back afterwards.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Half-transparent red (1, 0, 0, 0.5) is stored as (0.5, 0, 0, 0.5).
  glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace reef
