# Runs while installing: writes the desktop entry with the launcher's absolute path, which only
# now is known (the prefix of cmake --install, or /usr inside a package), and installs it. Set by
# the caller: LANTERNFALL_DESKTOP_TEMPLATE (the entry with everything else filled in),
# LANTERNFALL_BINDIR and LANTERNFALL_APPLICATIONS_DIR.
macro(_absolute var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}")
  else()
    set(${var} "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
endmacro()

_absolute(_bindir "${LANTERNFALL_BINDIR}")
_absolute(_appdir "${LANTERNFALL_APPLICATIONS_DIR}")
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

# One staging folder per destination, so installs into different places can run side by side.
get_filename_component(_name "${LANTERNFALL_DESKTOP_TEMPLATE}" NAME_WLE)
string(MD5 _key "$ENV{DESTDIR}${_appdir}")
get_filename_component(_staging "${LANTERNFALL_DESKTOP_TEMPLATE}" DIRECTORY)
set(_entry "${_staging}/install-${_key}/${_name}")
configure_file("${LANTERNFALL_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
file(INSTALL DESTINATION "${_appdir}" TYPE FILE FILES "${_entry}")
