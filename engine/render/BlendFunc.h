// A blend function (source and destination factors of glBlendFunc).
//
// Colours are premultiplied throughout the engine, so the normal blend is
// (ONE, ONE_MINUS_SRC_ALPHA); see docs/render.md.
#pragma once

#include <GLES2/gl2.h>

namespace reef {

struct BlendFunc {
  GLenum src = GL_ONE;
  GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc&) const = default;

  // Normal "over" compositing of premultiplied colour.
  static const BlendFunc ALPHA_PREMULTIPLIED;
  // Source replaces destination.
  static const BlendFunc DISABLE;
  // Adds light; glows and sparkles.
  static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_ONE, GL_ONE};

}  // namespace reef
