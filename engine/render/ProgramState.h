// A program together with the values of its extra uniforms: floats, vectors,
// matrices and additional texture samplers (for example "u_texture1", bound
// to texture unit 1 and up; unit 0 is always the sprite's own texture).
//
// Sprites that share one state object batch together. Values are read when
// the renderer flushes, so the last value set before the flush wins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/Program.h"
#include "render/Texture2D.h"

namespace reef {

class ProgramState : public Ref {
 public:
  // Autoreleased. A missing program (a shader that failed to build) gives a
  // state on the default sprite program, so the sprite still draws.
  static ProgramState* create(Program* program);

  Program* getProgram() const { return program_.get(); }
  bool usesFallbackProgram() const { return fallback_; }

  void setUniformInt(const std::string& name, int value);
  void setUniformFloat(const std::string& name, float value);
  void setUniformVec2(const std::string& name, Vec2 value);
  void setUniformVec3(const std::string& name, float x, float y, float z);
  void setUniformVec4(const std::string& name, const Color4F& value);
  void setUniformMat4(const std::string& name, const Mat4& value);
  void setUniformTexture(const std::string& name, Texture2D* texture);

  Texture2D* getUniformTexture(const std::string& name) const;
  bool hasUniforms() const { return !uniforms_.empty(); }

  // Sets every stored value on the program, which must be in use.
  void apply() const;

 private:
  enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat4, Texture };
  struct Uniform {
    std::string name;
    mutable GLint location = -1;
    Kind kind = Kind::Float;
    std::array<float, 16> values{};
    int intValue = 0;
    RefPtr<Texture2D> texture;
  };
  Uniform& slot(const std::string& name, Kind kind);

  RefPtr<Program> program_;
  bool fallback_ = false;
  std::vector<Uniform> uniforms_;
  mutable uint64_t programGeneration_ = 0;  // of the locations held
};

}  // namespace reef
