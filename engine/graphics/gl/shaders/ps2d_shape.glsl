#version 330 core
// Shapes: the vertex colour.
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = vColor; }
