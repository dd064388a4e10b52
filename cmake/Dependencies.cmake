# Every library the engine links, found through pkg-config (all Debian -dev packages; see
# scripts/install-deps.sh). One interface target carries them all.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
set(_modules sdl2 epoxy freetype2 zlib libpng libmpg123 fmt)
if(VARNEL_EXTRA_CODECS)
  list(APPEND _modules libjpeg libopenjp2 libwebp libtiff-4 ogg vorbis vorbisfile opus opusfile)
endif()
pkg_check_modules(VARNEL_PKG REQUIRED IMPORTED_TARGET ${_modules})
add_library(varnel_deps INTERFACE)
target_link_libraries(varnel_deps INTERFACE PkgConfig::VARNEL_PKG Threads::Threads ${CMAKE_DL_LIBS})
# FFmpeg's libraries serve only the screen recording, in a module loaded when a recording starts.
pkg_check_modules(VARNEL_AV REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)

# The versions found, for the log's closing notices.
set(_rows "")
foreach(_m ${_modules})
  string(APPEND _rows "    {\"${_m}\", \"${VARNEL_PKG_${_m}_VERSION}\"},\n")
endforeach()
foreach(_m libavcodec libavformat libavutil libswscale)
  string(APPEND _rows "    {\"${_m}\", \"${VARNEL_AV_${_m}_VERSION}\"},\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/generated/LibraryVersions.inc "${_rows}")
target_include_directories(varnel_deps INTERFACE ${CMAKE_BINARY_DIR}/generated)
