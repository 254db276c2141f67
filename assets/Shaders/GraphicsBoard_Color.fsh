// Painting board, mode 0 (Color): paint reveals the colour picture.
// Where the mask is painted the picture shows, as strongly as the paint is
// thick; unpainted parts stay invisible. Output is premultiplied.
precision mediump float;

uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // the mask

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
  float paint = texture2D(u_texture1, v_texCoord).a;
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * paint;
}
