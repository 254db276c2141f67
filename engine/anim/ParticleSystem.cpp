/*
 * Places a particle simulation in the scene as a node. Each update gives the simulation a birth
 * point in the space chosen by the position type; drawing brings that point into the node's
 * present space, adds the particle's offset and sends textured quads to the renderer in batches.
 * birthOrigin and originToNodeTransform are two halves of one mapping and must change together.
 * The texture is loaded at the first draw that has particles.
 */
#include "anim/ParticleSystem.h"

#include <cmath>

#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/NodeDescription.h"

namespace reef {
namespace {

// Renderer draw calls take at most 65535 vertices.
constexpr size_t kParticlesPerDraw = 65532 / 4;

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto config = ParticleEmitterConfig::loadFromFile(plistFile);
  if (!config) return nullptr;
  ParticleSystem* system = createWithConfig(std::move(config));
  if (system) system->file_ = plistFile;
  return system;
}

ParticleSystem* ParticleSystem::createWithConfig(std::shared_ptr<const ParticleEmitterConfig> config) {
  if (!config) return nullptr;
  auto* system = new ParticleSystem(std::move(config));
  // The node has not been handed to autorelease yet, so a failed one must be deleted here.
  if (!system->init()) {
    delete system;
    return nullptr;
  }
  system->scheduleUpdate();
  system->autorelease();
  return system;
}

// The shared pointer is copied rather than moved into the simulation because the other
// initialisers still read from it.
ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleEmitterConfig> config)
    : simulation_(config),
      positionType_(config->positionType),
      blend_{static_cast<GLenum>(config->blendSource), static_cast<GLenum>(config->blendDestination)} {}

// Returns the emitter's own zero point in the space where particles should stay behind. Grouped
// particles are already in node space, so their origin is zero.
Vec2 ParticleSystem::birthOrigin() const {
  switch (positionType_) {
    case PositionType::Free:
      return getNodeToWorldTransform().transformPoint({0, 0});
    case PositionType::Relative:
      return getNodeToParentTransform().transformPoint({0, 0});
    case PositionType::Grouped:
      break;
  }
  return {};
}

// Undoes birthOrigin with the transforms of the present moment. If a Free emitter has moved 10
// units right since a birth, with no rotation or scale, that origin now lies at x = -10 in the
// node, so the particle stays put in the world.
Mat4 ParticleSystem::originToNodeTransform() const {
  switch (positionType_) {
    case PositionType::Free:
      return getWorldToNodeTransform();
    case PositionType::Relative:
      return getNodeToParentTransform().inverse();
    case PositionType::Grouped:
      break;
  }
  return Mat4::identity();
}

Vec2 ParticleSystem::particlePosition(const Particle& particle) const {
  // The offset is added after the mapping, in node units, so the emitter's present rotation and
  // scale affect it even for Free particles.
  return originToNodeTransform().transformPoint(particle.origin) + particle.offset;
}

void ParticleSystem::update(float dt) {
  simulation_.update(dt, birthOrigin());
  if (autoRemoveOnFinish_ && simulation_.isFinished() && getParent()) {
    // The parent may hold the only reference; keep this node alive until the update is over.
    RefPtr<ParticleSystem> self(this);
    removeFromParent();
  }
}

void ParticleSystem::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  const auto& particles = simulation_.particles();
  if (particles.empty()) return;
  if (!textureLoaded_) {
    // Set before the attempt, so a texture that cannot be loaded is tried once and not on every
    // frame.
    textureLoaded_ = true;
    const std::string& path = simulation_.config().texturePath;
    if (const Picture picture = path.empty() ? Picture{} : TextureCache::instance().addPicture(path)) {
      texture_ = RefPtr<Texture2D>(picture.texture);
      const float width = static_cast<float>(picture.texture->pixelWidth());
      const float height = static_cast<float>(picture.texture->pixelHeight());
      // The picture may cover only part of its texture, so its edges become fractions of the full
      // size: 32 to 64 in a width of 128 gives 0.25 to 0.5.
      u0_ = picture.rect.minX() / width, u1_ = picture.rect.maxX() / width;
      v0_ = picture.rect.minY() / height, v1_ = picture.rect.maxY() / height;
    }
  }
  if (!texture_) return;

  // Worked out once for the whole draw, because it is the same for all particles and may need a
  // matrix inverse.
  const Mat4 toNode = originToNodeTransform();
  const Color3B tint = getDisplayedColor();
  const float opacity = getDisplayedOpacity() / 255.0f;
  std::vector<Vertex>& vertices = vertices_;
  std::vector<uint16_t>& indices = indices_;
  vertices.clear();
  indices.clear();
  // Room for the most particles the emitter can have, once.
  const size_t most = std::min<size_t>(simulation_.config().maxParticles, kParticlesPerDraw);
  vertices.reserve(most * 4);
  indices.reserve(most * 6);
  // The vectors are cleared as soon as the call returns, so the renderer must not keep pointers
  // into them.
  const auto flushBatch = [&] {
    if (vertices.empty()) return;
    renderer.drawTriangles(vertices.data(), vertices.size(), indices.data(), indices.size(), texture_.get(),
                           nullptr, blend_);
    vertices.clear();
    indices.clear();
  };
  for (const Particle& particle : particles) {
    const Vec2 centre = toNode.transformPoint(particle.origin) + particle.offset;
    const float half = particle.size * 0.5f;
    // Clockwise spin, like node rotation.
    const float radians = -degreesToRadians(particle.rotation);
    // Half the size is already multiplied in, so corners of plus or minus 1 are rotated and scaled
    // in one step. With size 10 and no rotation c is 5 and s is 0, which puts corner (1, -1) at 5
    // right of and 5 below the centre.
    const float c = std::cos(radians) * half, s = std::sin(radians) * half;
    // Tint and opacity go in before premultiplying, so that a fading node also dims the colour
    // channels.
    const Color4B color =
        premultipliedColor(Color4F(particle.color.r * tint.r / 255.0f, particle.color.g * tint.g / 255.0f,
                                   particle.color.b * tint.b / 255.0f, particle.color.a * opacity));
    // Bottom-left, bottom-right, top-left, top-right; texture row 0 is the picture's top.
    const float corners[4][4] = {{-1, -1, u0_, v1_}, {1, -1, u1_, v1_}, {-1, 1, u0_, v0_}, {1, 1, u1_, v0_}};
    const auto first = static_cast<uint16_t>(vertices.size());
    for (const auto& corner : corners) {
      const Vec2 local{centre.x + corner[0] * c - corner[1] * s, centre.y + corner[0] * s + corner[1] * c};
      const auto p = transform.transformVector(local.x, local.y, 0, 1);
      vertices.push_back({p[0], p[1], p[2], corner[2], corner[3], color});
    }
    // Two triangles share the diagonal between the second and third corners: a quad starting at
    // vertex 4 gives 4, 5, 6 and 6, 5, 7.
    for (uint16_t index : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(first + index));
    // A full batch has 16383 quads, or 65532 vertices; sending it now keeps the next quad's
    // indices within 16 bits.
    if (vertices.size() >= kParticlesPerDraw * 4) flushBatch();
  }
  flushBatch();
}

void ParticleSystem::describe(NodeDescription& description) const {
  description.addText("file", file_);
  description.addNumber("particles", static_cast<double>(getParticleCount()));
  description.addBool("active", isActive());
}

}  // namespace reef
