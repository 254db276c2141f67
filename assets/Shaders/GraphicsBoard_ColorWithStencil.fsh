// Painting board, mode 2 (ColorWithStencil): the paint itself, limited to
// the picture's own shape. What was painted (the brush's picture and colour)
// shows wherever the picture is opaque and nowhere else; the picture's own
// colours are not shown. Premultiplied in, premultiplied out.
precision mediump float;

uniform sampler2D u_texture;   // the picture: only its alpha is used, as the stencil
uniform sampler2D u_texture1;  // the mask, premultiplied paint colour

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
  float shape = texture2D(u_texture, v_texCoord).a;
  gl_FragColor = texture2D(u_texture1, v_texCoord) * v_color * shape;
}
