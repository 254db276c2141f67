// The process-wide cache of shader programs: the built-in sprite program and
// programs built from vertex and fragment files, keyed by the file pair.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "base/Ref.h"
#include "render/Program.h"
#include "render/ProgramState.h"

namespace reef {

class ProgramCache {
 public:
  static ProgramCache& instance();

  // texture * vertex colour; what sprites, labels, colour layers and draw
  // nodes use unless given another program.
  Program* defaultProgram();
  // The state every sprite without its own program shares (so they batch).
  ProgramState* defaultState();

  // Builds the pair on first use. None when it fails; the failure is logged
  // once and remembered, so asking again stays quiet.
  Program* getProgram(const std::string& vertexFile, const std::string& fragmentFile);

  // Drops every program; call before the GL context goes away.
  void removeAll();

  static const char* defaultVertexSource();
  static const char* defaultFragmentSource();

 private:
  RefPtr<Program> default_;
  RefPtr<ProgramState> defaultState_;
  std::map<std::pair<std::string, std::string>, RefPtr<Program>> programs_;
  std::set<std::pair<std::string, std::string>> failed_;
};

}  // namespace reef
