/*
 * Compiles a vertex and a fragment shader, links them and keeps the sources so that the program
 * can be built again in a new GL context. Both create functions end in build(), which recreate()
 * also uses after forgetContext() has dropped the old handle. Each build raises generation_ and
 * empties the cache of uniform locations, so holders of locations can tell that theirs are out of
 * date.
 */
#include "render/Program.h"

#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace reef {

namespace {

// The compiler's message folded onto one line, so a failure is one log line.
std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // Inner line breaks become separators and carriage returns vanish: "a\r\nb\n" gives "a | b".
  std::string folded;
  for (char c : text) {
    if (c == '\n') {
      folded += " | ";
    } else if (c != '\r') {
      folded += c;
    }
  }
  return folded;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating zero and is 0 when there is no log. At least one zeroed
  // byte is kept, so data() is a valid C string either way.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return oneLine(log.data());
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return oneLine(log.data());
}

GLuint compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    REEF_LOG_ERROR("Program %s: %s shader does not compile: %s", name.c_str(),
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", shaderLog(shader).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& name) {
  auto* program = new Program();
  program->name_ = name;
  if (!program->build(vertexSource, fragmentSource)) {
    delete program;
    return nullptr;
  }
  program->autorelease();
  return program;
}

Program* Program::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
  const std::string name = vertexFile + " + " + fragmentFile;
  const auto vertexSource = FileUtils::instance().readText(vertexFile);
  const auto fragmentSource = FileUtils::instance().readText(fragmentFile);
  if (!vertexSource || !fragmentSource) {
    // When both files are unreadable, only the vertex file is named.
    REEF_LOG_ERROR("Program %s: cannot read \"%s\"", name.c_str(),
                   (!vertexSource ? vertexFile : fragmentFile).c_str());
    return nullptr;
  }
  return createWithSources(*vertexSource, *fragmentSource, name);
}

bool Program::build(const std::string& vertexSource, const std::string& fragmentSource) {
  vertexSource_ = vertexSource;
  fragmentSource_ = fragmentSource;
  ++generation_;
  // Cached locations belong to the previous link and may differ after this one.
  locations_.clear();
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, name_);
  if (!vertex) return false;
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  // Attribute bindings take effect only at link time, so they must come before glLinkProgram. The
  // fixed slots let one vertex layout serve every program built here.
  glBindAttribLocation(program_, kAttributePosition, "a_position");
  glBindAttribLocation(program_, kAttributeColor, "a_color");
  glBindAttribLocation(program_, kAttributeTexCoord, "a_texCoord");
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    REEF_LOG_ERROR("Program %s: does not link: %s", name_.c_str(), programLog(program_).c_str());
    // program_ keeps the unlinked handle, which the destructor deletes.
    return false;
  }
  mvpLocation_ = glGetUniformLocation(program_, "u_MVPMatrix");
  textureLocation_ = glGetUniformLocation(program_, "u_texture");
  return true;
}

void Program::forgetContext() {
  // No glDeleteProgram: the handle died with its context, and the same number could name another
  // program in the new one.
  program_ = 0;
  mvpLocation_ = textureLocation_ = -1;
}

void Program::recreate() {
  if (vertexSource_.empty()) return;
  // Copies: build keeps the sources it is given.
  const std::string vertex = vertexSource_, fragment = fragmentSource_;
  build(vertex, fragment);
}

Program::~Program() {
  if (program_) glDeleteProgram(program_);
}

GLint Program::uniformLocation(const std::string& uniform) const {
  if (auto it = locations_.find(uniform); it != locations_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_, uniform.c_str());
  // A result of -1 is cached too, so an absent uniform costs one GL query per link.
  locations_.emplace(uniform, location);
  return location;
}

}  // namespace reef
