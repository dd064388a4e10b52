# Text on the real GL path, headless: three registered fonts by their family names, a screenshot
# of the result, and the number of GPU draws the glyph runs took.
lanternfall_add_executable(font_screenshot SOURCES ${CMAKE_CURRENT_LIST_DIR}/screenshot_main.cpp
                           RESOURCES ${LANTERNFALL_RESOURCES})
target_compile_definitions(font_screenshot PRIVATE LANTERNFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME font.screenshot COMMAND font_screenshot ${CMAKE_BINARY_DIR}/font_screenshot.png
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(font.screenshot PROPERTIES TIMEOUT 120
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
