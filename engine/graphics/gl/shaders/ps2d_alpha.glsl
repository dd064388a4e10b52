#version 330 core
// Alpha-only textures (glyph atlases): the vertex colour with the texel's alpha applied.
uniform sampler2D texture0;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = vec4(vColor.rgb, texture(texture0, vTexCoord).a * vColor.a); }
