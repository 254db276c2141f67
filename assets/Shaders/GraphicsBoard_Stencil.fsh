// Painting board, mode 3 (Stencil): the picture shows through the painted
// mask as through a stencil, at full strength once the paint is half thick,
// so each board of an overlay covers the colours below it cleanly and soft
// brush edges stay a narrow rim. Output is premultiplied.
precision mediump float;

uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // the mask

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
  float paint = min(texture2D(u_texture1, v_texCoord).a * 2.0, 1.0);
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * paint;
}
