# The house style's own check (scripts/check-format.sh, run first by scripts/test.sh).
add_test(NAME style.format_check COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/format_check.sh)
