# The installed game from the outside: the tree an install leaves, its desktop entry and metainfo
# as the desktop's own validators see them, the launcher started the way the desktop menu starts
# it, and the Debian package's contents. The install test sets up the prefix the others read.
if(NOT DEFINED LANTERNFALL_APP_ID)
  return()
endif()

set(_root ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(_prefix ${_root}/prefix)
set(_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR} ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DOCDIR})

add_test(NAME packaging.install_tree
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_tree.sh ${CMAKE_BINARY_DIR} ${_prefix}
                 ${LANTERNFALL_APP_ID} ${CMAKE_SOURCE_DIR} ${_dirs})
set_tests_properties(packaging.install_tree PROPERTIES FIXTURES_SETUP lanternfall_installed
                     RESOURCE_LOCK lanternfall_install TIMEOUT 300)

add_test(NAME packaging.desktop_entry_valid
         COMMAND desktop-file-validate ${_prefix}/${CMAKE_INSTALL_DATADIR}/applications/${LANTERNFALL_APP_ID}.desktop)
add_test(NAME packaging.metainfo_valid
         COMMAND appstreamcli validate --no-net
                 ${_prefix}/${CMAKE_INSTALL_DATADIR}/metainfo/${LANTERNFALL_APP_ID}.metainfo.xml)
set_tests_properties(packaging.desktop_entry_valid packaging.metainfo_valid PROPERTIES
                     FIXTURES_REQUIRED lanternfall_installed)

add_test(NAME packaging.launcher
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher.sh ${_prefix} ${CMAKE_INSTALL_BINDIR} ${_root}/launcher)
set_tests_properties(packaging.launcher PROPERTIES FIXTURES_REQUIRED lanternfall_installed TIMEOUT 300)

add_test(NAME packaging.debian_package
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian_package.sh ${CMAKE_BINARY_DIR} ${_root}/deb
                 ${LANTERNFALL_APP_ID} ${LANTERNFALL_SYSTEM_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}
                 ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DOCDIR})
set_tests_properties(packaging.debian_package PROPERTIES RESOURCE_LOCK lanternfall_install TIMEOUT 900)

# The icons in packaging/icons are what their script draws.
add_test(NAME packaging.icons_current COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/content/make_icons.py --check)
