# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX threads flavour,
# whose std::thread and std::mutex the engine uses). Programs that the build itself runs (the
# message table converter, the archive packer) and the tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_ASM_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_AR ${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-ranlib CACHE FILEPATH "")

# Third-party libraries built for Windows (scripts/build-windows.sh) live in their own prefix.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(DEFINED ENV{LANTERNFALL_WINDOWS_PREFIX})
  list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{LANTERNFALL_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH $ENV{LANTERNFALL_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

get_filename_component(_here ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_here}/../../scripts/wine-run.sh)
