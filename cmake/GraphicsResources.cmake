# The built-in 2D shaders (GLSL 330 sources) as numbered resources: the vertex shader and the
# pixel shaders of kinds 0 (shapes), 1 (textures) and 2 (alpha-only textures).
set(_shaders ${CMAKE_SOURCE_DIR}/engine/graphics/gl/shaders)
list(APPEND LANTERNFALL_RESOURCES
  64700 ${_shaders}/vs2d.glsl
  64800 ${_shaders}/ps2d_shape.glsl
  64802 ${_shaders}/ps2d_texture.glsl
  64804 ${_shaders}/ps2d_alpha.glsl)
