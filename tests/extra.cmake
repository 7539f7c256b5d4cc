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
# The stand-in for the desktop's settings portal, started by the support
# library's PortalStandIn.
add_executable(standin_portal "${CMAKE_CURRENT_SOURCE_DIR}/window_frame/standin/standin_portal.cpp")
target_link_libraries(standin_portal PRIVATE Qt6::DBus)
set_target_properties(standin_portal PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/standin")
add_dependencies(cadmora_test_support standin_portal)
target_compile_definitions(cadmora_test_support PRIVATE CADMORA_STANDIN_PORTAL="$<TARGET_FILE:standin_portal>")

# The home and task page cases, and the keyboard walk of the pages, drive real
# downloads through it too.
file(GLOB_RECURSE standin_users CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_z3i8ze*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_download*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_ffmpeg*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_quit*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_process_guard*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app/tst_process_group_reaper*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_home*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_x11_home*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_*task*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_page_keyboard.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/app_ui/tst_main_window.cpp")
foreach(src IN LISTS standin_users)
  # Targets are named <test folder>_<case>, whatever subfolder the case lies in.
  get_filename_component(name "${src}" NAME_WE)
  file(RELATIVE_PATH folder "${CMAKE_CURRENT_SOURCE_DIR}" "${src}")
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  if(TARGET ${folder}_${name})
    add_dependencies(${folder}_${name} standin_downloader cadmora_process_guard)
    # The process guard lies beside the program, not beside the test.
    target_compile_definitions(${folder}_${name} PRIVATE
      CADMORA_STANDIN_DOWNLOADER="$<TARGET_FILE:standin_downloader>"
      CADMORA_PROCESS_GUARD="$<TARGET_FILE:cadmora_process_guard>")
  endif()
endforeach()

# The shell's cases start the real program, with the stand-in as its downloader.
foreach(name app_ui_tst_x11_main_window)
  if(TARGET ${name})
    target_compile_definitions(${name} PRIVATE CADMORA_EXE="$<TARGET_FILE:Cadmora>"
      CADMORA_STANDIN_DOWNLOADER="$<TARGET_FILE:standin_downloader>")
    target_link_libraries(${name} PRIVATE Qt6::Sql)
    add_dependencies(${name} Cadmora standin_downloader)
  endif()
endforeach()

# The compositing case plays a compositing manager on the X server itself.
if(TARGET window_frame_tst_x11_compositing)
  target_link_libraries(window_frame_tst_x11_compositing PRIVATE PkgConfig::XCB)
endif()

# The resource case renders the application's vector pictures itself.
if(TARGET app_tst_app_resource)
  target_link_libraries(app_tst_app_resource PRIVATE Qt6::Svg)
endif()
