# Runs while installing: puts the launcher and the desktop entry in place. Both depend on where the
# launcher goes, which is known only now (the prefix of cmake --install, or /usr inside a package):
# the system's /usr keeps games in LANTERNFALL_SYSTEM_BINDIR (Debian's /usr/games), any other
# prefix in LANTERNFALL_BINDIR (bin/, on the PATH of ~/.local users). The desktop entry names the
# launcher by its absolute path; the launcher finds the game by the path from its own folder.
# Set by the caller: LANTERNFALL_LAUNCHER_TEMPLATE, LANTERNFALL_DESKTOP_TEMPLATE (the entry with
# everything else filled in), LANTERNFALL_BINDIR, LANTERNFALL_SYSTEM_BINDIR, LANTERNFALL_GAMEDIR and
# LANTERNFALL_APPLICATIONS_DIR.
macro(_absolute var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}")
  else()
    set(${var} "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
endmacro()

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  _absolute(_bindir "${LANTERNFALL_SYSTEM_BINDIR}")
else()
  _absolute(_bindir "${LANTERNFALL_BINDIR}")
endif()
_absolute(_gamedir "${LANTERNFALL_GAMEDIR}")
_absolute(_appdir "${LANTERNFALL_APPLICATIONS_DIR}")

# One staging folder per destination, so installs into different places can run side by side.
string(MD5 _key "$ENV{DESTDIR}${_bindir}${_appdir}")
get_filename_component(_staging "${LANTERNFALL_DESKTOP_TEMPLATE}" DIRECTORY)
set(_staging "${_staging}/install-${_key}")

file(RELATIVE_PATH LANTERNFALL_LAUNCHER_TO_GAME "${_bindir}" "${_gamedir}/lanternfall")
configure_file("${LANTERNFALL_LAUNCHER_TEMPLATE}" "${_staging}/lanternfall" @ONLY)
file(INSTALL DESTINATION "${_bindir}" TYPE PROGRAM FILES "${_staging}/lanternfall")

set(_exec "${_bindir}/lanternfall")
# Exec quotes a path with spaces; the characters that would need escapes inside the quotes are
# refused rather than escaped.
if(_exec MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The launcher's path cannot stand in a desktop entry: ${_exec}")
endif()
if(_exec MATCHES "[ \t'<>~|&;*?#()]")
  set(_exec "\"${_exec}\"")
endif()
set(LANTERNFALL_DESKTOP_EXEC "${_exec}")
get_filename_component(_name "${LANTERNFALL_DESKTOP_TEMPLATE}" NAME_WLE)
configure_file("${LANTERNFALL_DESKTOP_TEMPLATE}" "${_staging}/${_name}" @ONLY)
file(INSTALL DESTINATION "${_appdir}" TYPE FILE FILES "${_staging}/${_name}")
