# The 2D renderer on a headless GL context: a test scene drawn by the real engine, read back and
# compared pixel by pixel with what the shapes' geometry says.
lanternfall_add_executable(graphics_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_main.cpp
                           RESOURCES ${LANTERNFALL_RESOURCES})
add_test(NAME graphics.scene COMMAND graphics_scene WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(graphics.scene PROPERTIES TIMEOUT 120
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# PrintScreen writes the presented frame as a PNG named by local time under "Screenshot/".
add_test(NAME graphics.screenshot
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshot.sh $<TARGET_FILE:replay_probe>)
set_tests_properties(graphics.screenshot PROPERTIES TIMEOUT 120
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
