# Every library the engine links, found through pkg-config (all Debian -dev packages; see
# scripts/install-deps.sh). One interface target carries them all.
find_package(PkgConfig REQUIRED)
if(EMSCRIPTEN)
  # The browser: one thread, WebGL 2 through Emscripten's own GL (engine/platform/web/include
  # stands in for libepoxy), the libraries of scripts/build-web.sh linked statically.
  set(_modules sdl2 freetype2 zlib libpng libmpg123)
else()
  find_package(Threads REQUIRED)
  set(_modules sdl2 epoxy freetype2 zlib libpng libmpg123 fmt)
endif()
if(VARNEL_EXTRA_CODECS)
  list(APPEND _modules libjpeg libopenjp2 libwebp libtiff-4 ogg vorbis vorbisfile opus opusfile)
endif()
pkg_check_modules(VARNEL_PKG REQUIRED IMPORTED_TARGET ${_modules})
add_library(varnel_deps INTERFACE)
if(EMSCRIPTEN)
  target_include_directories(varnel_deps INTERFACE ${CMAKE_SOURCE_DIR}/engine/platform/web/include
                                                   ${VARNEL_PKG_STATIC_INCLUDE_DIRS})
  target_compile_options(varnel_deps INTERFACE ${VARNEL_PKG_STATIC_CFLAGS_OTHER})
  target_link_libraries(varnel_deps INTERFACE ${VARNEL_PKG_STATIC_LDFLAGS})
elseif(WIN32)
  # Windows: the libraries of scripts/build-windows.sh, linked statically with everything they
  # need themselves (mpg123 stays a DLL beside the executable), and the C++ runtime too, so that
  # the game needs no DLL of the compiler's.
  # SDL's own entry point and GUI subsystem are left out: the programs keep their main() (the
  # game asks for the GUI subsystem itself; the replay driver and the tests are console programs).
  set(_cflags ${VARNEL_PKG_STATIC_CFLAGS_OTHER})
  set(_ldflags ${VARNEL_PKG_STATIC_LDFLAGS})
  list(REMOVE_ITEM _cflags -Dmain=SDL_main)
  list(REMOVE_ITEM _ldflags -mwindows -lSDL2main)
  target_include_directories(varnel_deps INTERFACE ${VARNEL_PKG_STATIC_INCLUDE_DIRS})
  target_compile_options(varnel_deps INTERFACE ${_cflags})
  target_link_libraries(varnel_deps INTERFACE ${_ldflags} Threads::Threads shell32)
  target_link_options(varnel_deps INTERFACE -static-libgcc -static-libstdc++ -Wl,-Bstatic -lwinpthread -Wl,-Bdynamic)
else()
  target_link_libraries(varnel_deps INTERFACE PkgConfig::VARNEL_PKG Threads::Threads ${CMAKE_DL_LIBS})
  # FFmpeg's libraries serve only the screen recording, in a module loaded when a recording starts.
  pkg_check_modules(VARNEL_AV REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
endif()

# The versions found, for the log's closing notices.
set(_rows "")
foreach(_m ${_modules})
  string(APPEND _rows "    {\"${_m}\", \"${VARNEL_PKG_${_m}_VERSION}\"},\n")
endforeach()
if(NOT WIN32 AND NOT EMSCRIPTEN)
  foreach(_m libavcodec libavformat libavutil libswscale)
    string(APPEND _rows "    {\"${_m}\", \"${VARNEL_AV_${_m}_VERSION}\"},\n")
  endforeach()
endif()
# Written only when it changes, so that configuring again relinks nothing.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/LibraryVersions.inc CONTENT "${_rows}" @ONLY)
target_include_directories(varnel_deps INTERFACE ${CMAKE_BINARY_DIR}/generated)
