# The program's icon (resource 100): the 32 x 32 application icon, which the window shows in the
# title bar and the task switcher. Drawn by tools/content/make_icons.py.
list(APPEND LANTERNFALL_RESOURCES 100 ${CMAKE_SOURCE_DIR}/packaging/icons/lanternfall-32.png)
