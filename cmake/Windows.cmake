# Windows builds: every program carries a manifest (per-monitor DPI awareness, so that Windows
# does not stretch the pixel art; UTF-8 as the process code page; the common controls of the
# message boxes) and the game's icon, as resources made by windres.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_ico ${CMAKE_BINARY_DIR}/resources/lanternfall.ico)
set(_icon_pngs ${CMAKE_SOURCE_DIR}/packaging/icons/lanternfall-32.png ${CMAKE_SOURCE_DIR}/packaging/icons/lanternfall-48.png
               ${CMAKE_SOURCE_DIR}/packaging/icons/lanternfall-128.png ${CMAKE_SOURCE_DIR}/packaging/icons/lanternfall-256.png)
add_custom_command(
  OUTPUT ${_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py ${_ico} ${_icon_pngs}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py ${_icon_pngs}
  COMMENT "Windows icon")
add_custom_target(windows_icon DEPENDS ${_ico})

set(LANTERNFALL_WINDOWS_RC ${CMAKE_BINARY_DIR}/resources/lanternfall.rc)
string(REPLACE "." "," _version_commas "${PROJECT_VERSION}.0")
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/lanternfall.rc.in ${LANTERNFALL_WINDOWS_RC} @ONLY)
set_source_files_properties(${LANTERNFALL_WINDOWS_RC} PROPERTIES OBJECT_DEPENDS
                            "${_ico};${CMAKE_SOURCE_DIR}/packaging/windows/lanternfall.manifest")
set(LANTERNFALL_WINDOWS_RESOURCES ${LANTERNFALL_WINDOWS_RC})
set(LANTERNFALL_WINDOWS_RESOURCE_TARGETS windows_icon)
