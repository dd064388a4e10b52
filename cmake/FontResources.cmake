# The font service's built-in face: DejaVu Sans (Bitstream Vera licence, see
# engine/font/resources/LICENSE-DejaVu.txt), the null font and the face of unknown family names.
list(APPEND LANTERNFALL_RESOURCES 64600 ${CMAKE_SOURCE_DIR}/engine/font/resources/DejaVuSans.ttf)
