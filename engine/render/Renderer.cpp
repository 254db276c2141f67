/*
 * Turns drawing calls into a list of commands and plays that list to OpenGL ES later, in the order
 * queued. Draws that follow one another with equal inputs are packed into one command over shared
 * vertex and index arrays, while stacks of targets, projections and scissor boxes describe where
 * the next draw lands. A flush uploads the geometry, executes the commands and skips GL calls
 * whose value is already set. Drawing needs an open frame or a pushed target, and pushes and pops
 * must pair up within the target they were made in.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/Log.h"
#include "render/ProgramCache.h"

namespace reef {

namespace {

// Indices are 16 bits wide and count from a batch's first vertex, so a full batch uses 0 to 65534.
constexpr size_t kMaxVerticesPerDraw = 65535;

Renderer* currentRenderer = nullptr;

}  // namespace

Renderer* Renderer::current() { return currentRenderer; }

// The newest renderer becomes the current one and remembers the one before it, which its
// destructor reinstates if it is still current then.
Renderer::Renderer() : GLResource(Order::Dependents), previous_(currentRenderer) {
  currentRenderer = this;
  // A typical screen's worth, so that frames rarely grow the lists.
  commands_.reserve(256);
  // flush() swaps this list with commands_, so both need the room.
  spareCommands_.reserve(256);
  vertices_.reserve(16 * 1024);
  indices_.reserve(24 * 1024);
}

Renderer::~Renderer() {
  if (currentRenderer == this) currentRenderer = previous_;
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

// ---- frame ----

void Renderer::beginFrame(int pixelWidth, int pixelHeight, const Mat4& projection) {
  if (inFrame_) {
    REEF_LOG_ERROR("Renderer: beginFrame while a frame is open; ending that frame first");
    endFrame();
  }
  // Commands queued earlier refer to projections_ by index, and that list is replaced below, so
  // they have to run first.
  flush();
  // The frame goes to whatever framebuffer the caller has bound, which need not be 0.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameFramebuffer_);
  frameWidth_ = std::max(pixelWidth, 1);
  frameHeight_ = std::max(pixelHeight, 1);
  inFrame_ = true;
  frameStartDrawCalls_ = totalDrawCalls_;
  frameStartIndices_ = totalIndices_;

  projections_.assign(1, projection);
  projectionStack_.assign(1, 0);
  scissors_.clear();
  // A projection depth of 1 protects the frame's own projection from popProjection(), and a
  // scissor base of 0 means that no box is inherited.
  queueTargets_.assign(1, QueueTarget{frameWidth_, frameHeight_, 1, 0});

  Command command;
  command.kind = Kind::BeginFrame;
  command.framebuffer = frameFramebuffer_;
  command.box = {false, 0, 0, frameWidth_, frameHeight_};
  command.color = clearColor_;
  commands_.push_back(std::move(command));
}

void Renderer::endFrame() {
  if (!inFrame_) {
    REEF_LOG_ERROR("Renderer: endFrame without beginFrame");
    return;
  }
  // Popping the forgotten targets queues their PopTarget commands ahead of the flush, so the frame
  // still ends with its own framebuffer bound.
  if (queueTargets_.size() > 1) {
    REEF_LOG_ERROR("Renderer: %zu render targets still open at the end of the frame",
                   queueTargets_.size() - 1);
    while (queueTargets_.size() > 1) popTarget();
  }
  // The flush must come before the lists are cleared, because the queued commands look their
  // matrices up in projections_.
  flush();
  inFrame_ = false;
  queueTargets_.clear();
  projectionStack_.clear();
  projections_.clear();
  drawCallsLastFrame_ = static_cast<int>(totalDrawCalls_ - frameStartDrawCalls_);
  // A quad takes six indices, so 600 indices count as 100 quads, whether they came from drawQuad()
  // or drawTriangles().
  quadsLastFrame_ = static_cast<int>((totalIndices_ - frameStartIndices_) / 6);
}

Image Renderer::readFramebuffer() {
  // Anything still queued is drawn first, so that the picture includes it.
  flush();
  // The size is zero until the first beginFrame() and again after forgetContext().
  if (frameWidth_ <= 0 || frameHeight_ <= 0) {
    REEF_LOG_ERROR("Renderer: readFramebuffer before any frame");
    return {};
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameFramebuffer_));
  std::vector<uint8_t> pixels(static_cast<size_t>(frameWidth_) * frameHeight_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  Image image(frameWidth_, frameHeight_, std::move(pixels));
  image.flipVertically();
  return image;
}

bool Renderer::saveFramebuffer(const std::string& path) {
  const Image image = readFramebuffer();
  return !image.empty() && image.saveToFile(path);
}

Image Renderer::readPixels(RenderTarget& target, bool flipVertically) {
  flush();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  std::vector<uint8_t> pixels(static_cast<size_t>(target.width()) * target.height() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  Image image(target.width(), target.height(), std::move(pixels));
  if (flipVertically) image.flipVertically();
  return image;
}

// Reads a rectangle given in target pixels from the bottom left; rows stay bottom first, unlike
// the default of the overload above. The result has the requested size even where the rectangle
// leaves the target, and pixels out there stay as the Image constructor made them.
Image Renderer::readPixels(RenderTarget& target, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Image image(width, height);
  const int left = std::max(x, 0), bottom = std::max(y, 0);
  const int right = std::min(x + width, target.width()), top = std::min(y + height, target.height());
  if (right <= left || top <= bottom) return image;
  flush();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // When nothing was cut off, GL can write straight into the image; otherwise the rows have
  // different lengths and are copied one by one.
  if (left == x && bottom == y && right - left == width && top - bottom == height) {
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  } else {
    std::vector<uint8_t> part(static_cast<size_t>(right - left) * (top - bottom) * 4);
    glReadPixels(left, bottom, right - left, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    const size_t rowBytes = static_cast<size_t>(right - left) * 4;
    for (int row = 0; row < top - bottom; ++row) {
      // In a 100x100 target, x = -10, y = 95, width = 20 and height = 10 leave a part of 10x5
      // pixels. Its row 0 lands in image row 0 from column 10 on, which is byte 40.
      std::copy_n(&part[row * rowBytes], rowBytes,
                  image.data() + (static_cast<size_t>(bottom - y + row) * width + (left - x)) * 4);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return image;
}

// ---- queueing ----

bool Renderer::canDraw() {
  // The list is non-empty inside a frame and also outside one while a target is pushed.
  if (!queueTargets_.empty()) return true;
  if (!warnedAboutStrayDraw_) {
    REEF_LOG_ERROR("Renderer: drawing outside a frame or a render target is ignored");
    warnedAboutStrayDraw_ = true;
  }
  return false;
}

void Renderer::drawQuad(const QuadVertices& quad, Texture2D* texture, ProgramState* state, BlendFunc blend) {
  // The two triangles share the edge between vertices 1 and 2.
  static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
  addTriangles(quad.data(), quad.size(), kQuadIndices, 6, texture, state, blend);
}

void Renderer::drawTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, Texture2D* texture, ProgramState* state, BlendFunc blend) {
  if (vertexCount > kMaxVerticesPerDraw) {
    REEF_LOG_ERROR("Renderer: %zu vertices in one draw (at most %zu)", vertexCount, kMaxVerticesPerDraw);
    return;
  }
  addTriangles(vertices, vertexCount, indices, indexCount, texture, state, blend);
}

namespace {

// Triangles whose every vertex colour is transparent black, drawn by the
// default program (texture × colour) with a blend that keeps the destination
// where the source is zero, change no pixel: an invisible widget (opacity 0)
// costs no draw call and does not split the batches around it.
bool changesNothing(const Vertex* vertices, size_t vertexCount, BlendFunc blend) {
  // With a zero source each of these factors comes to 1 (for example 1 - 0), so the destination is
  // kept. GL_ZERO, by contrast, would erase it.
  if (blend.dst != GL_ONE && blend.dst != GL_ONE_MINUS_SRC_ALPHA && blend.dst != GL_ONE_MINUS_SRC_COLOR)
    return false;
  for (size_t i = 0; i < vertexCount; ++i) {
    const Color4B& c = vertices[i].color;
    if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) return false;
  }
  return true;
}

}  // namespace

void Renderer::addTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount, Texture2D* texture, ProgramState* state, BlendFunc blend) {
  if (vertexCount == 0 || indexCount == 0 || !canDraw()) return;
  // Resolving null first lets draws without a state batch with draws that pass the default state
  // explicitly.
  if (!state) state = ProgramCache::instance().defaultState();
  // The shortcut is limited to the default state, since another program may produce visible pixels
  // from zero vertex colours.
  if (state == ProgramCache::instance().defaultState() && changesNothing(vertices, vertexCount, blend))
    return;
  const int projection = currentProjectionIndex();

  // Consecutive draws with the same inputs extend the previous command, so
  // the flush needs one draw call for all of them.
  Command* last = commands_.empty() ? nullptr : &commands_.back();
  // Only the very last command is considered, so a scissor, clear or target change in between ends
  // the batch and the drawing order holds. Projections are compared by index: pushing an equal
  // matrix still starts a new batch, but popping back to the earlier one allows merging again.
  const bool merge = last && last->kind == Kind::Triangles && last->texture.get() == texture &&
                     last->state.get() == state && last->blend == blend && last->projection == projection &&
                     last->vertexCount + vertexCount <= kMaxVerticesPerDraw;
  // If the batch already holds 4 vertices, base is 4 and a quad's indices 0, 1, 2, 2, 1, 3 are
  // stored as 4, 5, 6, 6, 5, 7.
  const uint32_t base = merge ? static_cast<uint32_t>(vertices_.size()) - last->firstVertex : 0;
  if (!merge) {
    Command command;
    command.kind = Kind::Triangles;
    command.projection = projection;
    command.blend = blend;
    // The command holds references to the texture and the state, so both outlive the caller's own
    // until the flush.
    command.texture = RefPtr<Texture2D>(texture);
    command.state = RefPtr<ProgramState>(state);
    command.firstVertex = static_cast<uint32_t>(vertices_.size());
    command.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(std::move(command));
    last = &commands_.back();
  }
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(indices[i] + base));
  last->vertexCount += static_cast<uint32_t>(vertexCount);
  last->indexCount += static_cast<uint32_t>(indexCount);
}

// The callback runs at the flush, not here, so whatever it captures must still be valid then. It
// receives the projection that was current when it was queued.
void Renderer::addCustomCommand(std::function<void(const Mat4& projection)> callback) {
  if (!callback || !canDraw()) return;
  Command command;
  command.kind = Kind::Custom;
  command.projection = currentProjectionIndex();
  command.custom = std::move(callback);
  commands_.push_back(std::move(command));
}

// Unlike the other queueing calls this one does not ask canDraw(), because pushing a target is
// what makes drawing outside a frame possible.
void Renderer::pushTarget(RenderTarget* target, const Mat4* projection) {
  if (!target) {
    REEF_LOG_ERROR("Renderer: pushTarget without a target");
    return;
  }
  Command command;
  command.kind = Kind::PushTarget;
  command.target = RefPtr<RenderTarget>(target);
  commands_.push_back(std::move(command));
  projections_.push_back(projection ? *projection : target->projection());
  projectionStack_.push_back(static_cast<int>(projections_.size()) - 1);
  // The depth is taken after the target's projection went on the stack and the scissor base before
  // any box of its own, so both mark what belongs to the target.
  queueTargets_.push_back(
      QueueTarget{target->width(), target->height(), projectionStack_.size(), scissors_.size()});
}

void Renderer::popTarget() {
  // Inside a frame the first entry is the frame itself, which only endFrame() removes.
  const size_t floor = inFrame_ ? 1 : 0;
  if (queueTargets_.size() <= floor) {
    REEF_LOG_ERROR("Renderer: popTarget without a matching pushTarget");
    return;
  }
  Command command;
  command.kind = Kind::PopTarget;
  commands_.push_back(std::move(command));
  // Drops the target's projection together with any left above it: a depth of 2 shrinks the stack
  // to 1, the frame's own.
  projectionStack_.resize(queueTargets_.back().projectionDepth - 1);
  // Leftover boxes need no Scissor command, since executing PopTarget restores the scissor saved
  // at the push.
  scissors_.resize(queueTargets_.back().scissorBase);
  queueTargets_.pop_back();
  // Outside a frame, closing the outermost target draws everything at once.
  if (!inFrame_ && queueTargets_.empty()) flush();
}

void Renderer::clearTarget(const Color4F& color) {
  if (!canDraw()) return;
  Command command;
  command.kind = Kind::Clear;
  command.color = color;
  commands_.push_back(std::move(command));
}

void Renderer::pushProjection(const Mat4& projection) {
  if (!canDraw()) return;
  projections_.push_back(projection);
  projectionStack_.push_back(static_cast<int>(projections_.size()) - 1);
}

// The matrix itself stays in projections_ until the flush, because queued commands may still refer
// to it by index.
void Renderer::popProjection() {
  if (queueTargets_.empty() || projectionStack_.size() <= queueTargets_.back().projectionDepth) {
    REEF_LOG_ERROR("Renderer: popProjection without a matching pushProjection");
    return;
  }
  projectionStack_.pop_back();
}

// Gives identity when nothing is open. The reference points into projections_, so do not keep it
// across a push or a flush.
const Mat4& Renderer::currentProjection() const {
  static const Mat4 identity;
  return projectionStack_.empty() ? identity : projections_[projectionStack_.back()];
}

int Renderer::targetPixelWidth() const { return queueTargets_.empty() ? 0 : queueTargets_.back().width; }
int Renderer::targetPixelHeight() const { return queueTargets_.empty() ? 0 : queueTargets_.back().height; }

// Projects the rectangle's corners to target pixels and takes the box around them, which also
// covers a rotated projection. In a target 200 pixels wide whose projection spans 0 to 200, x = 50
// becomes clip -0.5 and then pixel (-0.5 + 1) * 0.5 * 200 = 50.
void Renderer::pushScissor(const Rect& worldRect) {
  if (!canDraw()) return;
  QueueTarget& target = queueTargets_.back();
  const Mat4& projection = currentProjection();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  const Vec2 corners[4] = {{worldRect.minX(), worldRect.minY()},
                           {worldRect.maxX(), worldRect.minY()},
                           {worldRect.minX(), worldRect.maxY()},
                           {worldRect.maxX(), worldRect.maxY()}};
  for (const Vec2& corner : corners) {
    const auto clip = projection.transformVector(corner.x, corner.y, 0, 1);
    // A zero w would divide by zero, so it counts as 1.
    const float w = clip[3] != 0 ? clip[3] : 1;
    const float px = (clip[0] / w + 1) * 0.5f * target.width;
    const float py = (clip[1] / w + 1) * 0.5f * target.height;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  // Edges are rounded to the nearest pixel, so rectangles that share an edge neither overlap nor
  // leave a gap. The floor matters below zero: -0.7 gives -1, where a bare cast of -0.2 would give
  // 0.
  PixelBox box{true, static_cast<int>(std::floor(minX + 0.5f)), static_cast<int>(std::floor(minY + 0.5f)), 0,
               0};
  int right = static_cast<int>(std::floor(maxX + 0.5f)), top = static_cast<int>(std::floor(maxY + 0.5f));
  // Only boxes of the same target are intersected; those of an outer target are measured in that
  // target's pixels.
  if (scissors_.size() > target.scissorBase) {
    const PixelBox& parent = scissors_.back();
    box.x = std::max(box.x, parent.x);
    box.y = std::max(box.y, parent.y);
    right = std::min(right, parent.x + parent.width);
    top = std::min(top, parent.y + parent.height);
  }
  // Boxes that do not meet get size 0, which hides everything, as glScissor rejects negative
  // sizes.
  box.width = std::max(0, right - box.x);
  box.height = std::max(0, top - box.y);
  scissors_.push_back(box);
  Command command;
  command.kind = Kind::Scissor;
  command.box = box;
  commands_.push_back(std::move(command));
}

void Renderer::popScissor() {
  if (queueTargets_.empty() || scissors_.size() <= queueTargets_.back().scissorBase) {
    REEF_LOG_ERROR("Renderer: popScissor without a matching pushScissor");
    return;
  }
  scissors_.pop_back();
  Command command;
  command.kind = Kind::Scissor;
  // The enclosing box was intersected with its own parents when pushed, so it can be used as it
  // is.
  if (scissors_.size() > queueTargets_.back().scissorBase) command.box = scissors_.back();
  commands_.push_back(std::move(command));
}

// ---- flushing ----

Texture2D* Renderer::whiteTexture() {
  if (!white_) {
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    white_ = RefPtr<Texture2D>(new Texture2D());
    // The RefPtr has its own reference, so the one that came with new is given back.
    white_->release();
    white_->initWithData(kWhite, 1, 1);
  }
  return white_.get();
}

void Renderer::forgetContext() {
  // The names are dropped without deleting anything, as the objects went with the context. Zero
  // capacities make the next upload allocate storage again.
  vertexBuffer_ = indexBuffer_ = 0;
  vertexBufferBytes_ = indexBufferBytes_ = 0;
  boundProgram_ = 0;
  boundTexture_ = 0;
  appliedState_ = nullptr;
  appliedProjection_ = -1;
  appliedBlend_ = {GL_INVALID_ENUM, GL_INVALID_ENUM};
  activeScissor_ = {};
  frameFramebuffer_ = 0;
  frameWidth_ = frameHeight_ = 0;  // the last frame went with the context
}

// Sets up the state every batch relies on and forgets the cached values, so the next batch sets
// its program, uniforms, texture and blending afresh. Framebuffer, viewport and scissor are left
// alone.
void Renderer::resetGLState() {
  boundProgram_ = 0;
  boundTexture_ = 0;
  appliedState_ = nullptr;
  appliedProjection_ = -1;
  // GL_INVALID_ENUM is not a blend factor, so no real blend compares equal to it.
  appliedBlend_ = {GL_INVALID_ENUM, GL_INVALID_ENUM};
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // The names are 0 on first use and after a lost context.
  if (!vertexBuffer_) glGenBuffers(1, &vertexBuffer_);
  if (!indexBuffer_) glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(Program::kAttributePosition);
  glEnableVertexAttribArray(Program::kAttributeColor);
  glEnableVertexAttribArray(Program::kAttributeTexCoord);
}

void Renderer::flush() {
  if (commands_.empty()) return;
  // drawBatch() uses white_ directly for draws without a texture, so it must exist by now. Making
  // it before resetGLState() also keeps its upload from upsetting the cached binding.
  whiteTexture();
  resetGLState();
  uploadGeometry();
  // Take the list first so that a custom command that flushes cannot see it
  // half done; a nested flush takes a list of its own.
  std::vector<Command> commands = std::move(spareCommands_);
  commands.swap(commands_);
  for (const Command& command : commands) execute(command);
  commands.clear();
  // Clearing a vector keeps its storage, so the next flush reuses it instead of allocating.
  spareCommands_ = std::move(commands);
  vertices_.clear();
  indices_.clear();

  // Keep only the projections that later draws can still refer to.
  keptProjections_.clear();
  // With the stack {0, 3}, entries 0 and 3 are copied and the stack becomes {0, 1}. The new
  // numbering cannot be confused with appliedProjection_, which the next flush resets before
  // drawing.
  for (int& index : projectionStack_) {
    keptProjections_.push_back(projections_[index]);
    index = static_cast<int>(keptProjections_.size()) - 1;
  }
  projections_.swap(keptProjections_);
}

// Every batch of the flush in one upload per buffer; the buffers grow (with
// room to spare) only when a flush needs more than they hold.
void Renderer::uploadGeometry() {
  const auto upload = [](GLenum target, const void* data, size_t bytes, size_t& capacity) {
    if (bytes == 0) return;
    if (bytes > capacity) {
      // A need of 100000 bytes allocates 150000, while 1000 bytes gets the minimum of 65536.
      capacity = std::max(bytes + bytes / 2, size_t{64 * 1024});
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  };
  upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex), vertexBufferBytes_);
  upload(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(uint16_t), indexBufferBytes_);
}

void Renderer::applyScissor(const PixelBox& box) {
  // Remembered so that PushTarget can save it without asking GL.
  activeScissor_ = box;
  if (box.enabled) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void Renderer::execute(const Command& command) {
  switch (command.kind) {
    case Kind::Triangles:
      drawBatch(command);
      break;
    case Kind::Custom:
      command.custom(projections_[command.projection]);
      // The callback may have changed any GL state. Since this does not restore the framebuffer,
      // viewport or scissor, a callback must leave those as it found them.
      resetGLState();
      break;
    case Kind::BeginFrame:
      savedBindings_.clear();
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(command.framebuffer));
      glViewport(0, 0, command.box.width, command.box.height);
      // The scissor is set before glClear, which it would otherwise limit.
      applyScissor({});
      glClearColor(command.color.r * command.color.a, command.color.g * command.color.a,
                   command.color.b * command.color.a, command.color.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case Kind::PushTarget: {
      SavedBinding saved;
      // The binding is asked from GL, so the matching pop also returns to a framebuffer that the
      // caller bound outside a frame.
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
      glGetIntegerv(GL_VIEWPORT, saved.viewport);
      saved.scissor = activeScissor_;
      savedBindings_.push_back(saved);
      glBindFramebuffer(GL_FRAMEBUFFER, command.target->framebuffer());
      glViewport(0, 0, command.target->width(), command.target->height());
      applyScissor({});
      break;
    }
    case Kind::PopTarget: {
      if (savedBindings_.empty()) break;
      const SavedBinding saved = savedBindings_.back();
      savedBindings_.pop_back();
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved.framebuffer));
      glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
      applyScissor(saved.scissor);
      break;
    }
    case Kind::Clear:
      glClearColor(command.color.r * command.color.a, command.color.g * command.color.a,
                   command.color.b * command.color.a, command.color.a);
      glClear(GL_COLOR_BUFFER_BIT);
      break;
    case Kind::Scissor:
      applyScissor(command.box);
      break;
  }
}

void Renderer::drawBatch(const Command& command) {
  ProgramState* state = command.state.get();
  Program* program = state->getProgram();
  if (!program) return;
  // Uniform values belong to a program, so a change of program means that projection and state
  // must be set again. glUseProgram comes first because the uniform calls act on the program in
  // use.
  if (program->name() != boundProgram_) {
    glUseProgram(program->name());
    boundProgram_ = program->name();
    appliedProjection_ = -1;
    appliedState_ = nullptr;
  }
  if (appliedProjection_ != command.projection) {
    glUniformMatrix4fv(program->mvpLocation(), 1, GL_FALSE, projections_[command.projection].m.data());
    glUniform1i(program->textureLocation(), 0);
    appliedProjection_ = command.projection;
  }
  // States are compared by address, so one shared by successive batches has its uniforms sent
  // once.
  if (appliedState_ != state) {
    state->apply();
    appliedState_ = state;
  }
  // White leaves the vertex colour unchanged when the default program multiplies the two.
  const GLuint texture = command.texture ? command.texture->name() : white_->name();
  if (texture != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
  }
  if (!(command.blend == appliedBlend_)) {
    glBlendFunc(command.blend.src, command.blend.dst);
    appliedBlend_ = command.blend;
  }
  // The batch's indices count from its first vertex.
  const size_t base = static_cast<size_t>(command.firstVertex) * sizeof(Vertex);
  const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  // OpenGL ES 2.0 has no draw call that takes a base vertex, so the attribute pointers are moved
  // to the batch's first vertex for each draw.
  glVertexAttribPointer(Program::kAttributePosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, x)));
  glVertexAttribPointer(Program::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, u)));
  // GL_TRUE scales the colour bytes from 0-255 to 0-1.
  glVertexAttribPointer(Program::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        at(offsetof(Vertex, color)));
  // With a buffer bound, the last argument is a byte offset: first index 300 starts at byte 600.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<size_t>(command.firstIndex) * sizeof(uint16_t)));
  ++totalDrawCalls_;
  totalIndices_ += command.indexCount;
  if (batchRecords_) {
    BatchRecord record;
    if (command.texture) {
      record.texture = command.texture->path();
      record.textureWidth = command.texture->pixelWidth();
      record.textureHeight = command.texture->pixelHeight();
    }
    record.defaultProgram = state == ProgramCache::instance().defaultState();
    record.blend = command.blend;
    // This is 0 for drawing straight into the frame and 1 inside one pushed target.
    record.targetDepth = static_cast<int>(savedBindings_.size());
    record.triangles = command.indexCount / 3;
    batchRecords_->push_back(std::move(record));
  }
}

}  // namespace reef
