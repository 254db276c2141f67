/*
 * Builds a render target from a colour texture and an optional depth or depth-stencil
 * renderbuffer, and frees them again. The destructor makes no GL calls, so the owner calls
 * destroy() while the context is still current. create() overwrites the names it holds, so
 * destroy() comes before a second create().
 */
#include "platform/OffscreenFramebuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "base/Log.h"
#include "platform/GLContext.h"
#include "platform/GLExtensions.h"

namespace reef {
OffscreenFramebuffer::~OffscreenFramebuffer() = default;

bool OffscreenFramebuffer::create(int width, int height, const GLContextAttributes& attributes,
                                  const char* owner) {
  width_ = width;
  height_ = height;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool packedDepthStencil = hasExtension(extensions, "GL_OES_packed_depth_stencil");

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GLES 2.0 samples a texture whose sides are not powers of two only with a filter without
  // mipmaps and clamped edges; the default settings would leave the frame black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

  if (attributes.depthBits > 0 || attributes.stencilBits > 0) {
    glGenRenderbuffers(1, &depthStencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    if (packedDepthStencil) {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
      // ES 2.0 has no combined attachment point, so the one packed buffer is attached twice.
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    } else {
      // Without the extension the frame gets 16-bit depth and no stencil.
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    }
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The object names are kept on failure, so destroy() can still free them.
    REEF_LOG_ERROR("%s: offscreen framebuffer incomplete (0x%x)", owner, status);
    return false;
  }
  glViewport(0, 0, width_, height_);
  return true;
}

void OffscreenFramebuffer::destroy() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthStencilBuffer_) glDeleteRenderbuffers(1, &depthStencilBuffer_);
  // Zeroed names turn a repeated destroy() into a no-op.
  framebuffer_ = colorTexture_ = depthStencilBuffer_ = 0;
}

}  // namespace reef
