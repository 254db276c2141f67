// A node that runs a particle emitter loaded from a .plist file and draws its
// particles as textured squares, batched into one draw call per frame.
//
//   auto* sparkles = ParticleSystem::create("res/common/effect_box_star.plist");
//   if (sparkles) {
//     sparkles->setAutoRemoveOnFinish(true);  // leaves its parent once done
//     box->addChild(sparkles, 3);
//   }
//
// Emission starts when the node enters a running scene and follows the
// file's duration; positions follow the position type (see
// ParticleEmitterConfig): with Free, particles already emitted stay where
// they are in the world while the emitter moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/ParticleSimulation.h"
#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/Texture2D.h"
#include "render/Vertex.h"
#include "scene/Node.h"

namespace reef {

class ParticleSystem : public Node {
 public:
  using PositionType = ParticleEmitterConfig::PositionType;

  // Autoreleased, or nullptr (after one error line) when the file cannot be used.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithConfig(std::shared_ptr<const ParticleEmitterConfig> config);

  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType getPositionType() const { return positionType_; }
  void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  // Stops emitting; the live particles play out.
  void stopSystem() { simulation_.stop(); }
  // Starts again from the beginning, without particles.
  void resetSystem() { simulation_.reset(); }
  bool isActive() const { return simulation_.isActive(); }
  size_t getParticleCount() const { return simulation_.particles().size(); }
  const ParticleSimulation& simulation() const { return simulation_; }
  const std::string& getFile() const { return file_; }

  // Where a particle is in this node's space now.
  Vec2 particlePosition(const Particle& particle) const;

  void update(float dt) override;
  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "ParticleSystem"; }
  void describe(NodeDescription& description) const override;

 protected:
  explicit ParticleSystem(std::shared_ptr<const ParticleEmitterConfig> config);

 private:
  // The point new particles are born at, in the space of the position type.
  Vec2 birthOrigin() const;
  // From that space into this node's space.
  Mat4 originToNodeTransform() const;

  ParticleSimulation simulation_;
  PositionType positionType_;
  BlendFunc blend_;
  bool autoRemoveOnFinish_ = false;
  std::string file_;
  RefPtr<Texture2D> texture_;
  // The picture's texture coordinates (on its atlas page when it has one).
  float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
  bool textureLoaded_ = false;
  // The draw's geometry, kept for its capacity.
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace reef
