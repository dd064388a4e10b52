# Building for the browser (WebAssembly) with Debian's Emscripten. The libraries come from
# scripts/build-web.sh's prefix; the programs the build itself runs (the message table converter,
# the archive packer) are built for node and read and write the real files.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{LANTERNFALL_WEB_PREFIX})
  list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{LANTERNFALL_WEB_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH $ENV{LANTERNFALL_WEB_PREFIX})
endif()
get_filename_component(_here ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_here}/../../scripts/node-run.sh CACHE FILEPATH "" FORCE)
