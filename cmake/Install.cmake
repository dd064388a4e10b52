# Installing Lanternfall as a desktop game, and its Debian package (CPack).
#
# The player starts the launcher (from the desktop entry or a terminal); it runs the game binary,
# kept among the private programs, from the player's data folder so that saves, screenshots and
# the log never land beside the installed files. Every destination is relative to the prefix and
# can be overridden with the usual GNUInstallDirs variables.

set(LANTERNFALL_APP_ID "com.tidewell.Lanternfall" CACHE STRING
    "Reverse-DNS id of the desktop entry, icons, metainfo and window class")
set(LANTERNFALL_SCREENSHOT_URL "https://tidewell.example/lanternfall/screenshots" CACHE STRING
    "Where the screenshots named in the metainfo are published")

# Debian keeps games in games/ (on the default PATH as /usr/games and /usr/local/games);
# a packager for a system that does not says -DCMAKE_INSTALL_BINDIR=bin.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "User executables (games)")
set(CMAKE_INSTALL_DOCDIR share/doc/lanternfall CACHE PATH "Documentation root (share/doc/lanternfall)")
include(GNUInstallDirs)

# The window's class and the name shown in mixers match the desktop entry.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/core/Application.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             VARNEL_APP_ID="${LANTERNFALL_APP_ID}" VARNEL_APP_NAME="Lanternfall")

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_gen ${CMAKE_BINARY_DIR}/packaging)
set(_id ${LANTERNFALL_APP_ID})
set(_gamedir ${CMAKE_INSTALL_LIBEXECDIR}/lanternfall)

# The game binary keeps its name: the log is named after it ("lanternfall_log.html").
install(TARGETS lanternfall RUNTIME DESTINATION ${_gamedir})
# The screen recording's encoder module is looked for beside the game binary.
install(TARGETS varnel_video LIBRARY DESTINATION ${_gamedir})

# The launcher finds the game by the path from its own folder, so the tree can be moved whole.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY /prefix OUTPUT_VARIABLE _bin_abs)
cmake_path(ABSOLUTE_PATH _gamedir BASE_DIRECTORY /prefix OUTPUT_VARIABLE _game_abs)
file(RELATIVE_PATH LANTERNFALL_LAUNCHER_TO_GAME ${_bin_abs} ${_game_abs}/lanternfall)
configure_file(${_pkg}/lanternfall.in ${_gen}/lanternfall @ONLY)
install(PROGRAMS ${_gen}/lanternfall DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the launcher by its absolute path, which is known only when installing
# (cmake --install --prefix, CPack); the rest is filled in now.
set(LANTERNFALL_DESKTOP_EXEC "@LANTERNFALL_DESKTOP_EXEC@")
configure_file(${_pkg}/lanternfall.desktop.in ${_gen}/${_id}.desktop.in @ONLY)
install(CODE "set(LANTERNFALL_DESKTOP_TEMPLATE \"${_gen}/${_id}.desktop.in\")
              set(LANTERNFALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(LANTERNFALL_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)

configure_file(${_pkg}/lanternfall.metainfo.xml.in ${_gen}/${_id}.metainfo.xml @ONLY)
install(FILES ${_gen}/${_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 48 128 256)
  install(FILES ${_pkg}/icons/lanternfall-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${_id}.png)
endforeach()
install(FILES ${_pkg}/icons/lanternfall.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${_id}.svg)

# The fonts the game carries come with their licences.
file(GLOB _font_licences CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/EngAssets/Font/LICENSE-*
     ${CMAKE_SOURCE_DIR}/engine/font/resources/LICENSE-*)
install(FILES ${_font_licences} DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts)

# ---- the Debian package ---------------------------------------------------------------------
# Built from this tree's install rules with the prefix /usr: the launcher in /usr/games, the game
# in /usr/libexec/lanternfall, the rest under /usr/share. Library dependencies come from
# dpkg-shlibdeps. The absolute paths made at install time need the real prefix, hence DESTDIR.
# Installing and packaging take what has been built (cmake --build first) instead of building
# every target of the tree, tests and benchmarks included, on the way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanternfall)
set(CPACK_PACKAGE_VENDOR Tidewell)
set(CPACK_PACKAGE_CONTACT Tidewell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short narrative pixel-art game about the last week of December")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lanternfall is a short narrative game drawn as enlarged pixel art.\n"
    "For seven days, from December 25 to 31, you keep a boy company in his\n"
    "small room while his mother is away at work. A few of your choices decide\n"
    "how the week ends.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy load OpenGL at run time, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
