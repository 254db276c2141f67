// Painting board, mode 1 (ColorWithPalette): the picture tinted by the
// paint's colour. The picture gives shape and shading (drawn light, ideally
// in greys); each stamp carries the brush's colour from the palette, and the
// mask's colour multiplies the picture where it is painted. A white brush
// shows the picture as it is. Premultiplied in, premultiplied out.
precision mediump float;

uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // the mask, premultiplied paint colour

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
  vec4 paint = texture2D(u_texture1, v_texCoord);
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * paint;
}
