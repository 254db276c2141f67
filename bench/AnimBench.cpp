// Costs of the anim module: loading a skeleton, posing skeletons, simulating
// particles, and drawing both through the renderer (with draw calls per frame).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "anim/AnimationState.h"
#include "anim/ParticleSimulation.h"
#include "anim/ParticleSystem.h"
#include "anim/Skeleton.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonJson.h"
#include "platform/EglHeadlessContext.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace {

std::string fixture(const std::string& name) {
  return (std::filesystem::path(LAGOONA_SOURCE_DIR) / "tests/engine/anim/fixtures" / name).string();
}

// The timing covers everything load does with the two files. DoNotOptimize keeps the unused result
// from being dropped.
void BM_SkeletonLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto data = reef::SkeletonJson::load(fixture("box.json"), fixture("box.atlas"));
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_SkeletonLoad);

// One frame of N skeletons: advance the track, pose, world transforms.
void BM_SkeletonPoseFrame(benchmark::State& state) {
  // Loaded once, outside the timed loop, and shared by all the skeletons, so only the per-frame
  // work is measured.
  std::shared_ptr<const reef::SkeletonData> data =
      reef::SkeletonJson::load(fixture("box.json"), fixture("box.atlas"));
  std::vector<std::unique_ptr<reef::Skeleton>> skeletons;
  std::vector<std::unique_ptr<reef::AnimationState>> states;
  for (int i = 0; i < state.range(0); ++i) {
    skeletons.push_back(std::make_unique<reef::Skeleton>(data));
    states.push_back(std::make_unique<reef::AnimationState>(data));
    // Even indices play "open" and odd ones "stand", so a run with one skeleton measures "open"
    // alone. Looping keeps the tracks going however many rounds are timed.
    states.back()->setAnimation(0, i % 2 ? "stand" : "open", true);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < skeletons.size(); ++i) {
      // The order matters: the track time moves on, the pose is written to the skeleton, and the
      // world transforms are then derived from that pose. Computing them earlier would use the
      // previous frame's pose.
      states[i]->update(1.0f / 60);
      states[i]->apply(*skeletons[i]);
      skeletons[i]->updateWorldTransform();
    }
  }
  // Counts skeletons rather than frames, so the rates for 1, 16 and 64 can be compared.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkeletonPoseFrame)->Arg(1)->Arg(16)->Arg(64);

// One frame of a full emitter of N particles.
void BM_ParticleFrame(benchmark::State& state) {
  // A fixed seed makes draws from rand() repeat from run to run.
  std::srand(1);
  auto base = reef::ParticleEmitterConfig::loadFromFile(fixture("sparkles.plist"));
  // The settings are changed on a copy, not on the loaded configuration.
  auto config = std::make_shared<reef::ParticleEmitterConfig>(*base);
  config->maxParticles = static_cast<int>(state.range(0));
  config->lifeVariance = 0;
  reef::ParticleSimulation simulation(config);
  // Two simulated seconds of warm-up, 120 steps of 1/60 s, keep the emitter's start out of the
  // timing.
  for (int i = 0; i < 120; ++i) simulation.update(1.0f / 60, {});
  for (auto _ : state) simulation.update(1.0f / 60, {});
  // Reports how many particles were alive at the end, which shows how full the emitter really was.
  state.counters["particles"] = static_cast<double>(simulation.particles().size());
}
BENCHMARK(BM_ParticleFrame)->Arg(60)->Arg(1000);

// Drawing 16 skeletons and 3 particle systems into a 640 x 960 target, flushed to GL.
void BM_AnimDrawFrame(benchmark::State& state) {
  auto context = reef::EglHeadlessContext::create(64, 64);
  if (!context || !context->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  {
    // The inner scope ends the renderer's life before the context declared above it is destroyed.
    reef::Renderer renderer;
    std::srand(1);
    reef::RefPtr<reef::Node> root(reef::Node::create());
    for (int i = 0; i < 16; ++i) {
      auto* box = reef::SkeletonAnimation::create(fixture("box.json"), fixture("box.atlas"), 0.5f);
      // Four columns by four rows: i = 5 is column 1, row 1, at (190, 280).
      box->setPosition(40 + (i % 4) * 150, 60 + (i / 4) * 220);
      box->setAnimation(0, "stand", true);
      // Staggers the boxes by 0.1 s each, up to 1.5 s for the last, so they start from different
      // times of the animation.
      box->update(0.1f * i);
      root->addChild(box);
    }
    std::vector<reef::ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
      auto* sparkles = reef::ParticleSystem::create(fixture("sparkles.plist"));
      sparkles->setPosition(120 + i * 200, 500);
      root->addChild(sparkles, 1);
      systems.push_back(sparkles);
    }
    // Runs the emitters for 1.5 s beforehand. Nothing is updated in the timed loop, which
    // therefore measures drawing alone.
    for (int frame = 0; frame < 90; ++frame) {
      for (auto* system : systems) system->update(1.0f / 60);
    }
    reef::RefPtr<reef::RenderTexture> target(reef::RenderTexture::create(640, 960));
    uint64_t drawCalls = 0;
    for (auto _ : state) {
      // The renderer's count is a running total, so the difference gives one frame's draw calls;
      // the last round's figure is reported.
      const uint64_t before = renderer.totalDrawCalls();
      target->begin(renderer);
      root->visit(renderer, reef::Mat4::identity(), 0);
      target->end(renderer);
      drawCalls = renderer.totalDrawCalls() - before;
    }
    state.counters["drawCalls"] = static_cast<double>(drawCalls);
    // Cleanup happens while the context still exists: the scene and target references go first,
    // then the pool's pending ones, and the cached textures last.
    root.reset();
    target.reset();
    reef::AutoreleasePool::instance().drain();
    reef::TextureCache::instance().removeAllTextures();
  }
}
BENCHMARK(BM_AnimDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
