# Installing Lanternfall as a desktop game, and its Debian package (CPack).
#
# The player starts the launcher (from the desktop entry or a terminal); it runs the game binary,
# kept among the private programs, from the player's data folder so that saves, screenshots and
# the log never land beside the installed files. Every destination is relative to the prefix and
# can be overridden with the usual GNUInstallDirs variables.

set(LANTERNFALL_APP_ID "com.tidewell.Lanternfall" CACHE STRING
    "Reverse-DNS id of the desktop entry, icons, metainfo and window class")
set(LANTERNFALL_SCREENSHOT_URL "" CACHE STRING
    "Where packaging/screenshots/*.png are published; the metainfo names them only when this is set")

# The launcher goes to bin/ (on the PATH of ~/.local and /usr/local users), except in the system's
# /usr, where Debian keeps games in games/ (/usr/games, also on the default PATH): see
# cmake/InstallLauncher.cmake.
set(LANTERNFALL_SYSTEM_BINDIR games CACHE PATH "Where the launcher goes when the prefix is /usr")
set(CMAKE_INSTALL_DOCDIR share/doc/lanternfall CACHE PATH "Documentation root (share/doc/lanternfall)")
set(LANTERNFALL_MAINTAINER "Tidewell <lanternfall@tidewell.dev>" CACHE STRING
    "The Debian package's maintainer, as Name <address>")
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

# The launcher and the desktop entry that names it by its absolute path are written when
# installing, once the prefix is known; the rest of the entry is filled in now.
set(LANTERNFALL_DESKTOP_EXEC "@LANTERNFALL_DESKTOP_EXEC@")
configure_file(${_pkg}/lanternfall.desktop.in ${_gen}/${_id}.desktop.in @ONLY)
install(CODE "set(LANTERNFALL_LAUNCHER_TEMPLATE \"${_pkg}/lanternfall.in\")
              set(LANTERNFALL_DESKTOP_TEMPLATE \"${_gen}/${_id}.desktop.in\")
              set(LANTERNFALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(LANTERNFALL_SYSTEM_BINDIR \"${LANTERNFALL_SYSTEM_BINDIR}\")
              set(LANTERNFALL_GAMEDIR \"${_gamedir}\")
              set(LANTERNFALL_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallLauncher.cmake)

set(LANTERNFALL_METAINFO_SCREENSHOTS "")
if(LANTERNFALL_SCREENSHOT_URL)
  string(CONCAT LANTERNFALL_METAINFO_SCREENSHOTS
         "<screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>The title</caption>\n"
         "      <image type=\"source\" width=\"720\" height=\"576\">${LANTERNFALL_SCREENSHOT_URL}/title.png</image>\n"
         "    </screenshot>\n"
         "    <screenshot>\n"
         "      <caption>A morning in the room</caption>\n"
         "      <image type=\"source\" width=\"720\" height=\"576\">${LANTERNFALL_SCREENSHOT_URL}/room.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>")
endif()
configure_file(${_pkg}/lanternfall.metainfo.xml.in ${_gen}/${_id}.metainfo.xml @ONLY)
install(FILES ${_gen}/${_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 48 128 256)
  install(FILES ${_pkg}/icons/lanternfall-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${_id}.png)
endforeach()
install(FILES ${_pkg}/icons/lanternfall.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${_id}.svg)

# The manual page and the changelog, compressed as Debian's packages keep them; the copyright file
# in Debian's machine-readable format covers the code, the content and the fonts.
configure_file(${_pkg}/changelog.in ${_gen}/changelog @ONLY)
foreach(_doc ${_pkg}/lanternfall.6 ${_gen}/changelog)
  get_filename_component(_doc_name ${_doc} NAME)
  execute_process(COMMAND gzip -9nc ${_doc} OUTPUT_FILE ${_gen}/${_doc_name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_pkg}/lanternfall.6 ${_pkg}/changelog.in)
install(FILES ${_gen}/lanternfall.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_gen}/changelog.gz ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_PACKAGE_CONTACT "${LANTERNFALL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANTERNFALL_MAINTAINER}")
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
# The libraries the game links are Depends (from dpkg-shlibdeps, when packaging); FFmpeg's, which
# only the screen recording's module loads, when a recording starts, are Recommends: without them
# the game plays and says in its log why it cannot record. SDL and libepoxy load OpenGL at run
# time, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackDebianDepends.cmake.in ${_gen}/CPackDebianDepends.cmake.in @ONLY)
file(GENERATE OUTPUT ${_gen}/CPackDebianDepends.cmake INPUT ${_gen}/CPackDebianDepends.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${_gen}/CPackDebianDepends.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
