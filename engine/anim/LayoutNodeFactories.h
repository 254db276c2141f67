// Teaches the layout loader the "Particle" and "Skeleton" node kinds, so that
// layout files can hold particle systems and skeletal animations.
#pragma once

namespace reef {

// Idempotent; the platform runner calls it before the application starts.
void registerAnimLayoutFactories();

}  // namespace reef
