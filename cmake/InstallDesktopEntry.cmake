# Runs while installing: writes the desktop entry with the launcher's absolute path, which only
# now is known (the prefix of cmake --install, or /usr inside a package). Set by the caller:
# LANTERNFALL_DESKTOP_TEMPLATE (the entry with everything else filled in) and LANTERNFALL_BINDIR.
set(_bindir "${LANTERNFALL_BINDIR}")
if(NOT IS_ABSOLUTE "${_bindir}")
  set(_bindir "${CMAKE_INSTALL_PREFIX}/${_bindir}")
endif()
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
string(REGEX REPLACE "\\.in$" "" _entry "${LANTERNFALL_DESKTOP_TEMPLATE}")
configure_file("${LANTERNFALL_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
