// Particle emitter files (.plist): the loader, then a few seconds of the
// simulation the file sets up (no drawing).
#include <cstdlib>

#include "FuzzInput.h"
#include "anim/ParticleEmitterConfig.h"
#include "anim/ParticleSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  const std::string path = reef::fuzz::writeScratchFile("particles/in.plist", data, size);
  auto config = reef::ParticleEmitterConfig::loadFromFile(path);
  reef::fuzz::requireErrorLine(!config, "a particle file");
  if (!config) return 0;
  std::srand(1);
  reef::ParticleSimulation simulation(config);
  for (int frame = 0; frame < 120; ++frame) simulation.update(1.0f / 30, {100, 200});
  simulation.stop();
  simulation.update(0.5f, {0, 0});
  return 0;
}
