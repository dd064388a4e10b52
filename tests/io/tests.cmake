# The archive tests run the same packer the build uses on folders of their own.
target_compile_definitions(unit_tests PRIVATE LANTERNFALL_VRAPACK="$<TARGET_FILE:vrapack>")
add_dependencies(unit_tests vrapack)
