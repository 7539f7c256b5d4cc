# Extra wiring for test cases (included by tests/CMakeLists.txt).

# The start-up case also runs the real program.
if(TARGET app_tst_setting_startup)
  target_compile_definitions(app_tst_setting_startup PRIVATE CADMORA_EXE="$<TARGET_FILE:Cadmora>")
  add_dependencies(app_tst_setting_startup Cadmora)
endif()

# The stand-in for the outside downloader. The download tests find it through
# the compile definition CADMORA_STANDIN_DOWNLOADER.
add_executable(standin_downloader "${CMAKE_CURRENT_SOURCE_DIR}/app/standin/standin_downloader.cpp")
set_target_properties(standin_downloader PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/standin")
file(GLOB standin_users CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_z3i8ze*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_download*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_ffmpeg*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_quit*.cpp")
foreach(src IN LISTS standin_users)
  get_filename_component(name "${src}" NAME_WE)
  if(TARGET app_${name})
    add_dependencies(app_${name} standin_downloader)
    target_compile_definitions(app_${name} PRIVATE
      CADMORA_STANDIN_DOWNLOADER="$<TARGET_FILE:standin_downloader>")
  endif()
endforeach()

# The home and task page cases drive real downloads through the stand-in.
file(GLOB page_cases CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_home*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_x11_home*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_*task*.cpp")
foreach(src IN LISTS page_cases)
  get_filename_component(name "${src}" NAME_WE)
  if(TARGET app_ui_${name})
    add_dependencies(app_ui_${name} standin_downloader)
    target_compile_definitions(app_ui_${name} PRIVATE
      CADMORA_STANDIN_DOWNLOADER="$<TARGET_FILE:standin_downloader>")
  endif()
endforeach()
