/*
 * Holds a set of named uniform values for one program and uploads them on apply(). The setters go
 * through slot(), which finds or adds the entry for a name and looks up its location once; the
 * values stay on the CPU until apply(). apply() compares the program's generation with the one
 * last seen and looks the locations up again after a relink. glUniform calls act on the current
 * program, so this state's program must be in use by then.
 */
#include "render/ProgramState.h"

#include "base/Log.h"
#include "render/ProgramCache.h"

namespace reef {

ProgramState* ProgramState::create(Program* program) {
  auto* state = new ProgramState();
  state->fallback_ = program == nullptr;
  state->program_ = RefPtr<Program>(program ? program : ProgramCache::instance().defaultProgram());
  // Slots added from now on take their locations from this link; apply() refreshes them once the
  // number differs.
  if (state->program_) state->programGeneration_ = state->program_->generation();
  state->autorelease();
  return state;
}

ProgramState::Uniform& ProgramState::slot(const std::string& name, Kind kind) {
  // One entry per name: setting a name again reuses its slot, and the latest kind decides which GL
  // call apply() makes.
  for (Uniform& uniform : uniforms_) {
    if (uniform.name == name) {
      uniform.kind = kind;
      return uniform;
    }
  }
  Uniform& uniform = uniforms_.emplace_back();
  uniform.name = name;
  uniform.kind = kind;
  // -1 marks a uniform the program lacks; its value is still stored, and apply() skips it.
  uniform.location = program_ ? program_->uniformLocation(name) : -1;
  if (kind == Kind::Texture) {
    // Samplers take units 1, 2, ... in the order they are first set.
    int unit = 1;
    // The new slot is already in the list, so it is left out of the count. With two samplers
    // present, the third gets unit 3; unit 0 stays free for u_texture.
    for (const Uniform& other : uniforms_) {
      if (&other != &uniform && other.kind == Kind::Texture) ++unit;
    }
    uniform.intValue = unit;
  }
  return uniform;
}

void ProgramState::setUniformInt(const std::string& name, int value) {
  slot(name, Kind::Int).intValue = value;
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
  slot(name, Kind::Float).values[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, Vec2 value) {
  Uniform& uniform = slot(name, Kind::Vec2);
  uniform.values[0] = value.x;
  uniform.values[1] = value.y;
}

void ProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
  Uniform& uniform = slot(name, Kind::Vec3);
  uniform.values[0] = x;
  uniform.values[1] = y;
  uniform.values[2] = z;
}

void ProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
  Uniform& uniform = slot(name, Kind::Vec4);
  uniform.values[0] = value.r;
  uniform.values[1] = value.g;
  uniform.values[2] = value.b;
  uniform.values[3] = value.a;
}

void ProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
  slot(name, Kind::Mat4).values = value.m;
}

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
  // Checked before slot() is called, because slot() would overwrite the kind and turn a plain
  // value into a sampler. A refused call leaves the old value as it was.
  for (const Uniform& uniform : uniforms_) {
    if (uniform.name == name && uniform.kind != Kind::Texture) {
      REEF_LOG_ERROR("ProgramState: uniform \"%s\" is not a sampler", name.c_str());
      return;
    }
  }
  slot(name, Kind::Texture).texture = RefPtr<Texture2D>(texture);
}

Texture2D* ProgramState::getUniformTexture(const std::string& name) const {
  for (const Uniform& uniform : uniforms_) {
    if (uniform.name == name && uniform.kind == Kind::Texture) return uniform.texture.get();
  }
  return nullptr;
}

void ProgramState::apply() const {
  // A program linked again (a new GL context) may have moved its uniforms.
  if (program_ && program_->generation() != programGeneration_) {
    programGeneration_ = program_->generation();
    // Runs in a const method, so the locations and the generation are a mutable cache; the values
    // themselves are untouched.
    for (const Uniform& uniform : uniforms_) uniform.location = program_->uniformLocation(uniform.name);
  }
  for (const Uniform& uniform : uniforms_) {
    if (uniform.location < 0) continue;
    const float* v = uniform.values.data();
    switch (uniform.kind) {
      case Kind::Int:
        glUniform1i(uniform.location, uniform.intValue);
        break;
      case Kind::Float:
        glUniform1f(uniform.location, v[0]);
        break;
      case Kind::Vec2:
        glUniform2f(uniform.location, v[0], v[1]);
        break;
      case Kind::Vec3:
        glUniform3f(uniform.location, v[0], v[1], v[2]);
        break;
      case Kind::Vec4:
        glUniform4f(uniform.location, v[0], v[1], v[2], v[3]);
        break;
      case Kind::Mat4:
        // GL ES 2 accepts only GL_FALSE for transpose, so the array is read as column-major.
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, v);
        break;
      case Kind::Texture:
        glActiveTexture(GL_TEXTURE0 + uniform.intValue);
        // A sampler set to a null texture binds 0, which clears whatever an earlier draw left on
        // that unit.
        glBindTexture(GL_TEXTURE_2D, uniform.texture ? uniform.texture->name() : 0);
        glUniform1i(uniform.location, uniform.intValue);
        // Back to unit 0, so that a later glBindTexture does not replace this sampler's texture.
        glActiveTexture(GL_TEXTURE0);
        break;
    }
  }
}

}  // namespace reef
