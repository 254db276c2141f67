// The renderer: a queue of draw commands in scene order, flushed to GLES 2.0
// with consecutive triangles that share texture, program state, blend
// function and projection merged into one draw call.
//
// The director drives one frame as:
//   renderer.beginFrame(pixelWidth, pixelHeight, projection);  // binds + clears
//   scene->visit(renderer, Mat4::identity(), 0);                 // nodes queue draws
//   renderer.endFrame();                                         // flushes the queue
//   renderer.readFramebuffer();                                  // optional screenshot
// beginFrame draws into the framebuffer bound at that moment (the context's).
//
// Render targets: pushTarget/popTarget bracket draws that go into an
// offscreen target (nesting works). Outside a frame, popping the outermost
// target flushes at once, so painting from touch handlers lands immediately.
//
// Vertices arrive in world (design) space; the projection on top of the
// projection stack maps them to clip space (u_MVPMatrix). Colours are
// premultiplied (docs/render.md).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/GLResource.h"
#include "render/Image.h"
#include "render/ProgramState.h"
#include "render/RenderTarget.h"
#include "render/Texture2D.h"
#include "render/Vertex.h"

namespace reef {

// After a lost context (GLResource) its buffers are made again at the next
// flush and every cached binding is forgotten.
class Renderer : public GLResource {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer made last that still lives (one per GL context), for code
  // that draws outside a visit, such as painting into a render target from a
  // touch handler. None before the platform runner or a test has made one.
  static Renderer* current();

  // ---- frame ----
  void beginFrame(int pixelWidth, int pixelHeight, const Mat4& projection);
  void endFrame();
  bool inFrame() const { return inFrame_; }
  // The colour beginFrame clears to (straight alpha); opaque black by default.
  void setClearColor(const Color4F& color) { clearColor_ = color; }
  // The last frame's pixels, top row first. Call after endFrame.
  Image readFramebuffer();

  // ---- drawing (queued) ----
  // texture none = plain white, so the vertex colour alone shows;
  // state none = the default sprite program.
  void drawQuad(const QuadVertices& quad, Texture2D* texture, ProgramState* state, BlendFunc blend);
  // Indices refer to this call's vertices (at most 65535 of them).
  void drawTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                     Texture2D* texture, ProgramState* state, BlendFunc blend);
  // Runs raw GL at this point of the queue, with the projection then current.
  // The renderer forgets its cached GL state afterwards.
  void addCustomCommand(std::function<void(const Mat4& projection)> command);

  // ---- render targets, projections, clipping (queued) ----
  // Draws go into the target; by default world (0, 0)-(width, height) maps
  // onto it, or the given projection does.
  void pushTarget(RenderTarget* target, const Mat4* projection = nullptr);
  void popTarget();
  // Clears the current target (the frame or the pushed render target).
  void clearTarget(const Color4F& color);
  void pushProjection(const Mat4& projection);
  void popProjection();
  const Mat4& currentProjection() const;
  // Clips later draws to a world-space rectangle, within any enclosing clip.
  void pushScissor(const Rect& worldRect);
  void popScissor();
  // The pixel size of the current target.
  int targetPixelWidth() const;
  int targetPixelHeight() const;
  int targetDepth() const { return static_cast<int>(queueTargets_.size()); }

  // Draws everything queued so far.
  void flush();
  // readFramebuffer() saved as PNG or JPEG (by extension); false on failure.
  bool saveFramebuffer(const std::string& path);
  // Flushes, then reads the target back; flipVertically (the default) puts the
  // top of the drawing in row 0, like an image file.
  Image readPixels(RenderTarget& target, bool flipVertically = true);
  // Flushes, then reads a width x height rectangle of the target from (x, y)
  // in GL's row order (row 0 = the target's bottom row), unflipped; pixels
  // outside the target read as transparent.
  Image readPixels(RenderTarget& target, int x, int y, int width, int height);

  // ---- figures ----
  int drawCallsLastFrame() const { return drawCallsLastFrame_; }
  // Quads (two triangles each) the last frame drew.
  int quadsLastFrame() const { return quadsLastFrame_; }
  // Every draw call since construction, frames and offscreen passes alike.
  uint64_t totalDrawCalls() const { return totalDrawCalls_; }

  // What one draw call drew with, to see what breaks batching (benchmarks).
  struct BatchRecord {
    std::string texture;  // the texture's file (or "" for render targets and white)
    int textureWidth = 0, textureHeight = 0;
    bool defaultProgram = true;
    BlendFunc blend;
    int targetDepth = 0;  // 0 = the frame, 1 = a render target inside it, ...
    uint32_t triangles = 0;
  };
  // While set, every draw call appends its record (this allocates: not for
  // steady-frame measurements). None stops recording.
  void setBatchRecorder(std::vector<BatchRecord>* records) { batchRecords_ = records; }

 protected:
  void forgetContext() override;
  void recreate() override {}

 private:
  enum class Kind : uint8_t { Triangles, Custom, BeginFrame, PushTarget, PopTarget, Clear, Scissor };
  struct PixelBox {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Command {
    Kind kind = Kind::Triangles;
    int projection = 0;
    BlendFunc blend;
    RefPtr<Texture2D> texture;
    RefPtr<ProgramState> state;
    RefPtr<RenderTarget> target;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    Color4F color;
    PixelBox box;
    GLint framebuffer = 0;
    std::function<void(const Mat4&)> custom;
  };
  // What a queued draw goes into, as seen while queueing.
  struct QueueTarget {
    int width = 0, height = 0;
    size_t projectionDepth = 0;
    size_t scissorBase = 0;  // this target's clips start there in scissors_
  };
  // What was bound before a pushed target, restored when it pops.
  struct SavedBinding {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    PixelBox scissor;
  };

  bool canDraw();
  int currentProjectionIndex() const { return projectionStack_.back(); }
  void addTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                    Texture2D* texture, ProgramState* state, BlendFunc blend);
  void uploadGeometry();
  void execute(const Command& command);
  void drawBatch(const Command& command);
  void applyScissor(const PixelBox& box);
  void resetGLState();
  Texture2D* whiteTexture();

  Renderer* previous_ = nullptr;
  bool inFrame_ = false;
  bool warnedAboutStrayDraw_ = false;
  Color4F clearColor_{0, 0, 0, 1};
  GLint frameFramebuffer_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;

  // Every list keeps its capacity from frame to frame, so that steady frames
  // allocate nothing.
  std::vector<Command> commands_;
  std::vector<Command> spareCommands_;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<Mat4> projections_;
  std::vector<Mat4> keptProjections_;
  std::vector<int> projectionStack_;
  std::vector<QueueTarget> queueTargets_;
  std::vector<PixelBox> scissors_;

  std::vector<SavedBinding> savedBindings_;
  PixelBox activeScissor_;
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexBufferBytes_ = 0, indexBufferBytes_ = 0;
  RefPtr<Texture2D> white_;

  // GL state cached during a flush.
  GLuint boundProgram_ = 0;
  GLuint boundTexture_ = 0;
  const ProgramState* appliedState_ = nullptr;
  int appliedProjection_ = -1;
  BlendFunc appliedBlend_{GL_INVALID_ENUM, GL_INVALID_ENUM};

  std::vector<BatchRecord>* batchRecords_ = nullptr;

  int drawCallsLastFrame_ = 0;
  int quadsLastFrame_ = 0;
  uint64_t frameStartDrawCalls_ = 0;
  uint64_t totalDrawCalls_ = 0;
  uint64_t frameStartIndices_ = 0;
  uint64_t totalIndices_ = 0;
};

}  // namespace reef
