# Extra wiring for test cases (included by tests/CMakeLists.txt).

# The start-up case also runs the real program.
if(TARGET app_tst_setting_startup)
  target_compile_definitions(app_tst_setting_startup PRIVATE CADMORA_EXE="$<TARGET_FILE:Cadmora>")
  add_dependencies(app_tst_setting_startup Cadmora)
endif()
