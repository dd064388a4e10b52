# The archives the game carries, packed at build time by vrapack (tools/vrapack, a host tool
# built first): assets/ becomes the game archive, resource 1010, and the engine's textures become
# resource 64080 with names under "engine_textures/". Each archive depends on every file it packs
# and on the list of those files, so adding, changing or removing a file repacks it.

# vrapack_archive(TARGET SRC_DIR OUT_FILE [PREFIX p]) -> custom target TARGET that builds OUT_FILE.
function(vrapack_archive target src out)
  cmake_parse_arguments(ARG "" "PREFIX" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${src}/*")
  list(SORT files)
  # Rewritten only when the set of files changes (a removed file has no time stamp to compare).
  set(listing "${CMAKE_BINARY_DIR}/resources/${target}.files")
  string(REPLACE ";" "\n" listing_text "${files}")
  file(CONFIGURE OUTPUT "${listing}" CONTENT "${listing_text}\n" @ONLY)
  set(prefix_args "")
  if(ARG_PREFIX)
    set(prefix_args --prefix "${ARG_PREFIX}")
  endif()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND vrapack ${prefix_args} "${src}" "${out}"
    DEPENDS vrapack "${listing}" ${files}
    COMMENT "Packing ${src} into ${out}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${out}")
endfunction()

set(LANTERNFALL_ASSET_ARCHIVE ${CMAKE_BINARY_DIR}/resources/Assets.vra)
set(LANTERNFALL_ENGINE_TEXTURE_ARCHIVE ${CMAKE_BINARY_DIR}/resources/EngineTextures.vra)
vrapack_archive(game_assets ${CMAKE_SOURCE_DIR}/assets ${LANTERNFALL_ASSET_ARCHIVE})
vrapack_archive(engine_textures ${CMAKE_SOURCE_DIR}/engine/graphics/textures ${LANTERNFALL_ENGINE_TEXTURE_ARCHIVE}
                PREFIX engine_textures/)

list(APPEND LANTERNFALL_RESOURCES 1010 ${LANTERNFALL_ASSET_ARCHIVE} 64080 ${LANTERNFALL_ENGINE_TEXTURE_ARCHIVE})
list(APPEND LANTERNFALL_RESOURCE_TARGETS game_assets engine_textures)
