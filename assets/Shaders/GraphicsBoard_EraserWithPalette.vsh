// Painting board, mode EraserWithPalette: draws the board's picture with the engine's
// standard sprite inputs. The mask is painted with the picture's own row
// order, so the fragment stage samples it at the picture's coordinate.
attribute vec4 a_position;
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
