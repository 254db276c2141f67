/*
 * Builds shader programs on first request and keeps them, together with one shared state for the
 * default program. File pairs that failed go into a separate set, which getProgram checks before
 * it tries to build.
 */
#include "render/ProgramCache.h"

#include "base/Log.h"

namespace reef {

const char* ProgramCache::defaultVertexSource() {
  return R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";
}

// The output is a plain product, so a zero vertex colour gives a zero fragment. The renderer's
// changesNothing depends on that.
const char* ProgramCache::defaultFragmentSource() {
  return R"(precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";
}

ProgramCache& ProgramCache::instance() {
  static ProgramCache cache;
  return cache;
}

Program* ProgramCache::defaultProgram() {
  if (!default_) {
    default_ = RefPtr<Program>(
        Program::createWithSources(defaultVertexSource(), defaultFragmentSource(), "default sprite"));
  }
  return default_.get();
}

ProgramState* ProgramCache::defaultState() {
  if (!defaultState_) defaultState_ = RefPtr<ProgramState>(ProgramState::create(defaultProgram()));
  return defaultState_.get();
}

Program* ProgramCache::getProgram(const std::string& vertexFile, const std::string& fragmentFile) {
  const auto key = std::make_pair(vertexFile, fragmentFile);
  if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
  if (failed_.count(key)) return nullptr;
  Program* program = Program::createWithFiles(vertexFile, fragmentFile);
  if (!program) {
    failed_.insert(key);
    return nullptr;
  }
  // The map's RefPtr holds its own reference, which keeps the program after the autorelease pool
  // lets go.
  programs_.emplace(key, program);
  return program;
}

void ProgramCache::removeAll() {
  // The state refers to the default program as well, so both references have to go before it can
  // be freed.
  defaultState_.reset();
  default_.reset();
  programs_.clear();
  // Forgetting the failures lets those pairs be tried again.
  failed_.clear();
}

}  // namespace reef
