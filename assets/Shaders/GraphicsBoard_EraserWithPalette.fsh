// Painting board, mode 4 (EraserWithPalette): an eraser that uncovers. The
// picture (a face mask, a cream) shows in its own colours where the mask is
// empty; paint in the mask rubs it away, uncovering what is underneath.
// Coverage still counts the painted mask, so "covered" means "rubbed off".
// Output is premultiplied.
precision mediump float;

uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // the mask: what has been rubbed away

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
  float rubbed = texture2D(u_texture1, v_texCoord).a;
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * (1.0 - rubbed);
}
