// Hand-written GLES2 loops for what the engine draws most: a batch of 2,000
// rotated, scaled sprites from one atlas (the same scene as
// BM_TwoThousandSpritesOneAtlas) and a 200-stamp painting stroke into a
// 512 x 512 mask (as BM_BoardStrokeSegment200). They are the floor the
// engine's figures are held against: scripts/bench prints engine / raw.
// Each loop does the least GL work that draws the same pixels: one vertex
// upload and one draw call, the program and textures bound once.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/EglHeadlessContext.h"

namespace {

using reef::EglHeadlessContext;

// Two benchmarks draw textured quads with plain GLES2 calls through one set of helpers. Each makes
// its context current first, as the GL calls need one, then sets up program, texture and buffers.
// The helpers leave what they create bound and the timed loops rely on that: they bind nothing
// themselves, only upload vertices and draw. pushQuad computes the vertices on the CPU, once
// before the loop for the sprites but anew in each iteration for the stroke.
constexpr int kWidth = 640, kHeight = 960;
// At four vertices a sprite the highest index is 7,999, well within the 16-bit indices of
// quadBuffers, which would wrap beyond 16,384 quads.
constexpr int kSprites = 2000;
constexpr int kMaskSize = 512;
constexpr int kBrush = 24;
constexpr int kStamps = 200;

// GL reads this layout byte for byte: the order and sizes of the fields must match the offsets 0,
// 8 and 16 and the 20-byte stride set in quadBuffers.
struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
})";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; })";

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The program, with the projection of a `width` x `height` target.
GLuint program(int width, int height) {
  const GLuint id = glCreateProgram();
  glAttachShader(id, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(id, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // Attribute locations take effect at the next link, so they are set before glLinkProgram; the
  // numbers are the ones quadBuffers uses.
  glBindAttribLocation(id, 0, "a_position");
  glBindAttribLocation(id, 1, "a_texCoord");
  glBindAttribLocation(id, 2, "a_color");
  glLinkProgram(id);
  glUseProgram(id);
  // Stored column by column, it maps 0 to -1 and the full width or height to 1, y pointing up: for
  // a width of 640, x = 480 becomes 480 * 2 / 640 - 1 = 0.5.
  const float mvp[16] = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(id, "u_mvp"), 1, GL_FALSE, mvp);
  glUniform1i(glGetUniformLocation(id, "u_texture"), 0);
  return id;
}

// The new texture stays bound, so the last call before a loop decides what is sampled. An empty
// `rgba` reserves storage with undefined content.
GLuint texture(int width, int height, const std::vector<uint8_t>& rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // The default minifying filter expects mipmaps, and GLES2 samples sizes that are no power of
  // two, like the 24 x 24 brush, only without mipmaps and with clamped edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.empty() ? nullptr : rgba.data());
  return id;
}

// Vertex and index buffers for `quads` quads, the attributes pointed at them.
void quadBuffers(int quads) {
  std::vector<uint16_t> indices;
  for (int q = 0; q < quads; ++q) {
    // The two triangles share corners 1 and 2: quad 1 has base 4 and yields 4, 5, 6, 6, 5, 7.
    const auto base = static_cast<uint16_t>(q * 4);
    for (const uint16_t corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(base + corner));
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  // Only reserves the room. The loops fill it with glBufferSubData, which cannot grow a buffer, so
  // `quads` must cover the whole batch.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), nullptr,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
}

// A quad of a `size` x `size` square turned by `degrees` about its middle.
void pushQuad(std::vector<Vertex>& out, float cx, float cy, float size, float degrees, float u0, float v0,
              float u1, float v1) {
  const float radians = degrees * 3.14159265f / 180.0f;
  // Half the side is folded into cosine and sine, so the unit corners are scaled and turned in one
  // step: size 64 at 0 degrees gives c = 32 and s = 0. Positive angles turn counter-clockwise.
  const float c = std::cos(radians) * size / 2, s = std::sin(radians) * size / 2;
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // The lower corners take v1 and the upper ones v0, which puts the first row of the pixel data at
  // the top.
  const float uvs[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0], y = corners[i][1];
    out.push_back({cx + x * c - y * s, cy + x * s + y * c, uvs[i][0], uvs[i][1], 255, 255, 255, 255});
  }
}

// On null the error is already set on `state`, so the caller just returns.
std::unique_ptr<EglHeadlessContext> makeContext(benchmark::State& state, int width, int height) {
  auto context = EglHeadlessContext::create(width, height);
  if (!context || !context->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return nullptr;
  }
  return context;
}

void BM_RawGles2TwoThousandSprites(benchmark::State& state) {
  auto context = makeContext(state, kWidth, kHeight);
  if (!context) return;
  std::vector<uint8_t> atlas(256 * 256 * 4);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Sixteen cells of 64 x 64 pixels, four to a row: x = 70, y = 130 lies in cell 2 * 4 + 1 =
      // 9, with red 144 and blue 111.
      const int cell = (y / 64) * 4 + x / 64;
      uint8_t* p = &atlas[(y * 256 + x) * 4];
      p[0] = static_cast<uint8_t>(cell * 16), p[1] = 0, p[2] = static_cast<uint8_t>(255 - cell * 16),
      p[3] = 255;
    }
  }
  program(kWidth, kHeight);
  texture(256, 256, atlas);
  quadBuffers(kSprites);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, kWidth, kHeight);
  // A fixed seed repeats the scene from run to run; reordering the rand() calls below would change
  // it.
  std::srand(7);
  std::vector<Vertex> vertices;
  vertices.reserve(kSprites * 4);
  for (int i = 0; i < kSprites; ++i) {
    const int cell = std::rand() % 16;
    const float x = static_cast<float>(std::rand() % kWidth), y = static_cast<float>(std::rand() % kHeight);
    const float degrees = static_cast<float>(std::rand() % 360);
    const float scale = 0.5f + static_cast<float>(std::rand() % 100) / 100.0f;
    // The division is an integer one: cell 6 is column 2, row 1, so u0 = 0.5 and v0 = 0.25.
    const float u0 = cell % 4 * 0.25f, v0 = cell / 4 * 0.25f;
    pushQuad(vertices, x, y, 64 * scale, -degrees, u0, v0, u0 + 0.25f, v0 + 0.25f);
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                    vertices.data());
    glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
    context->swapBuffers();
  }
  state.counters["draw_calls"] = 1;
  state.counters["sprites"] = kSprites;
}

void BM_RawGles2StrokeSegment200(benchmark::State& state) {
  // The surface can be small because the stroke is drawn into the mask's framebuffer, not onto it.
  auto context = makeContext(state, 64, 64);
  if (!context) return;
  std::vector<uint8_t> brush(kBrush * kBrush * 4);
  const float radius = kBrush / 2.0f;
  for (int y = 0; y < kBrush; ++y) {
    for (int x = 0; x < kBrush; ++x) {
      // Measured from the pixel's centre. Alpha is full up to 9 from the middle and falls to 0 at
      // 12: a distance of 10.5 gives 0.5 * 255 + 0.5 = 128. All four channels get it, as the
      // premultiplied blending below expects.
      const float distance = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
      const auto a =
          static_cast<uint8_t>(std::fmin(std::fmax((radius - distance) / 3.0f, 0.0f), 1.0f) * 255 + 0.5f);
      for (int c = 0; c < 4; ++c) brush[(y * kBrush + x) * 4 + c] = a;
    }
  }
  const GLuint mask = texture(kMaskSize, kMaskSize, {});
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mask, 0);
  glViewport(0, 0, kMaskSize, kMaskSize);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  program(kMaskSize, kMaskSize);
  // Created after the mask so that the brush is the bound texture; sampling the mask while drawing
  // into it would be undefined.
  texture(kBrush, kBrush, brush);
  quadBuffers(kStamps);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<Vertex> stamps;
  stamps.reserve(kStamps * 4);
  int row = 0;
  for (auto _ : state) {
    // The same stroke as the board's: a stamp a unit apart from x = 50 to 250.
    const float y = 20.0f + static_cast<float>(row++ % 470);
    stamps.clear();
    for (int i = 0; i < kStamps; ++i) pushQuad(stamps, 50.0f + i, y, kBrush, 0, 0, 0, 1, 1);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(stamps.size() * sizeof(Vertex)),
                    stamps.data());
    glDrawElements(GL_TRIANGLES, kStamps * 6, GL_UNSIGNED_SHORT, nullptr);
    glFinish();  // the rasterising too, as the board's figure counts it
  }
  state.counters["stamps"] = kStamps;
}

BENCHMARK(BM_RawGles2TwoThousandSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGles2StrokeSegment200)->Unit(benchmark::kMicrosecond);

}  // namespace
