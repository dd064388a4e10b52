#version 330 core
// The 2D vertex shader: pixels to clip space through the 2D constant block.
layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inTexCoord;
layout(location = 2) in vec4 inColor;

layout(std140) uniform Constants2D {
  vec4 c0;  // a, b, tx, ty
  vec4 c1;  // c, d, depth, 1
};

out vec2 vTexCoord;
out vec4 vColor;

void main() {
  gl_Position = vec4(inPosition.x * c0.x + inPosition.y * c1.x + c0.z,
                     inPosition.x * c0.y + inPosition.y * c1.y + c0.w, c1.z, c1.w);
  vTexCoord = inTexCoord;
  vColor = inColor;
}
