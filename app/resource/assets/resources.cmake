# The application's generated images: svg glyphs and pictures taken from the
# pinned artwork packages, and raster pictures painted by our own generator.
# All land under :/app/images/ beside the hand-kept files of app/resource/.
set(APP_ASSETS "${CMAKE_CURRENT_LIST_DIR}")
set(APP_IMAGES_OUT "${CMAKE_CURRENT_BINARY_DIR}/generated_resource")
set(APP_PACKAGES "${APP_ASSETS}/node_modules")
if(NOT EXISTS "${APP_PACKAGES}/@twemoji/svg" OR NOT EXISTS "${APP_PACKAGES}/@phosphor-icons/core")
  message(FATAL_ERROR "The application's artwork packages are missing: run scripts/install-deps.sh")
endif()

set(APP_ICON_NAMES Select Settings SettingsFilled CloudDownload CloudDownloadFilled)
set(APP_LOGO_NAMES
  Key Gear Film Moon Knot Link Globe Whale Label Broom Timer Inbox Bento Pizza Ledger
  Postal Planet Shield Cookie Hammer Office Pencil Puzzle FFmpeg Monkey Folder Rocket
  Scroll Window Control Cyclone Alembic Bandage Package Syringe Unlocked Airplane
  Calendar Bookmark Terminal Joystick BarChart Smileface Hourglass Projector
  Wastebasket VideoCamera CardFileBox Videocassette)

# The line icons go through the toolkit's glyph generator, with our own table
# and our own pinned copy of the glyph library.
find_program(CADMORA_NODE NAMES node nodejs REQUIRED)
set(icon_outputs)
foreach(name IN LISTS APP_ICON_NAMES)
  list(APPEND icon_outputs "${APP_IMAGES_OUT}/images/icons/${name}_black.svg"
                           "${APP_IMAGES_OUT}/images/icons/${name}_white.svg")
endforeach()
set(APP_ICON_GENERATOR "${CMAKE_SOURCE_DIR}/toolkit/resource/assets/generate_icons.mjs")
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND "${CADMORA_NODE}" "${APP_ICON_GENERATOR}" "${APP_ASSETS}/icon_glyphs.json"
          "${APP_PACKAGES}/@phosphor-icons/core/assets" "${APP_IMAGES_OUT}/images/icons"
  DEPENDS "${APP_ICON_GENERATOR}" "${APP_ASSETS}/icon_glyphs.json" "${APP_ASSETS}/package-lock.json"
  COMMENT "Generating the application's line icons" VERBATIM)

set(logo_outputs)
foreach(name IN LISTS APP_LOGO_NAMES)
  list(APPEND logo_outputs "${APP_IMAGES_OUT}/images/logo/${name}.svg")
endforeach()
add_custom_command(OUTPUT ${logo_outputs}
  COMMAND "${CMAKE_COMMAND}" -DPACKAGES=${APP_PACKAGES} -DOUT=${APP_IMAGES_OUT}/images
          -P "${APP_ASSETS}/generate_logos.cmake"
  DEPENDS "${APP_ASSETS}/generate_logos.cmake" "${APP_ASSETS}/package-lock.json"
  COMMENT "Copying the application's logos" VERBATIM)

add_executable(cadmora_image_generator "${APP_ASSETS}/image_generator.cpp")
target_link_libraries(cadmora_image_generator PRIVATE Qt6::Gui)
set(raster_outputs
  "${APP_IMAGES_OUT}/images/logo.png" "${APP_IMAGES_OUT}/images/Z3I8ZE.png"
  "${APP_IMAGES_OUT}/images/DefaultCover.jpg" "${APP_IMAGES_OUT}/images/ico/Z3I8ZE.ico"
  "${APP_IMAGES_OUT}/images/png/ShakaPackager.png")
add_custom_command(OUTPUT ${raster_outputs}
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:cadmora_image_generator> "${APP_IMAGES_OUT}/images"
  DEPENDS cadmora_image_generator
  COMMENT "Painting the application's raster images" VERBATIM)

qt_add_resources(cadmora_core cadmora_generated_resources PREFIX "/app" BASE "${APP_IMAGES_OUT}"
  FILES ${icon_outputs} ${logo_outputs} ${raster_outputs})
