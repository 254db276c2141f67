// A linked GLSL ES 1.00 shader program.
//
// Every program sees the engine's standard inputs (docs/render.md):
//   attribute vec4 a_position;  world (design) space, already transformed by the node
//   attribute vec2 a_texCoord;
//   attribute vec4 a_color;     premultiplied tint and opacity
//   uniform mat4 u_MVPMatrix;   world space to clip space
//   uniform sampler2D u_texture; the sprite's texture, unit 0
// Extra uniforms and samplers come from a ProgramState.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "render/GLResource.h"

namespace reef {

// Keeps its sources, so a lost context compiles it again (GLResource).
class Program : public Ref, public GLResource {
 public:
  static constexpr GLuint kAttributePosition = 0;
  static constexpr GLuint kAttributeColor = 1;
  static constexpr GLuint kAttributeTexCoord = 2;

  // Autoreleased; none when compiling or linking fails, after one error line
  // that names the program and carries the compiler's message.
  static Program* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& name);
  // Reads both files through FileUtils.
  static Program* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
  ~Program() override;

  GLuint name() const { return program_; }
  const std::string& description() const { return name_; }
  // -1 when the program has no such active uniform.
  GLint uniformLocation(const std::string& uniform) const;
  GLint mvpLocation() const { return mvpLocation_; }
  GLint textureLocation() const { return textureLocation_; }
  // Changes whenever the program is linked again (uniform locations may move).
  uint64_t generation() const { return generation_; }

 protected:
  void forgetContext() override;
  void recreate() override;

 private:
  bool build(const std::string& vertexSource, const std::string& fragmentSource);

  GLuint program_ = 0;
  std::string vertexSource_, fragmentSource_;
  uint64_t generation_ = 0;
  std::string name_;
  GLint mvpLocation_ = -1;
  GLint textureLocation_ = -1;
  mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace reef
