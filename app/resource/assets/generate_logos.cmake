# Copies the application's full-colour pictures, logo/<Name>.svg, from the
# pinned picture package under the logo names.
# Usage: cmake -DPACKAGES=<node_modules> -DOUT=<dir> -P generate_logos.cmake
cmake_minimum_required(VERSION 3.25)

# Logo name and the code point of the picture that shows it.
set(LOGOS
  Key 1f511   Gear 2699   Film 1f39e   Moon 1f319   Knot 1faa2
  Link 1f517   Globe 1f310   Whale 1f433   Label 1f3f7   Broom 1f9f9
  Timer 23f2   Inbox 1f4e5   Bento 1f371   Pizza 1f355   Ledger 1f4d2
  Postal 1f4ef   Planet 1fa90   Shield 1f6e1   Cookie 1f36a   Hammer 1f528
  Office 1f3e2   Pencil 270f   Puzzle 1f9e9   FFmpeg 1f3ac   Monkey 1f412
  Folder 1f4c1   Rocket 1f680   Scroll 1f4dc   Window 1fa9f   Control 1f39b
  Cyclone 1f300   Alembic 2697   Bandage 1fa79   Package 1f4e6   Syringe 1f489
  Unlocked 1f513   Airplane 2708   Calendar 1f4c5   Bookmark 1f516   Terminal 1f5a5
  Joystick 1f579   BarChart 1f4ca   Smileface 1f60a   Hourglass 231b   Projector 1f4fd
  Wastebasket 1f5d1   VideoCamera 1f4f9   CardFileBox 1f5c3   Videocassette 1f4fc)

# Pictures drawn mostly in near-black: on a dark card they would sink into
# the background. They get a light outline, which a light card hides.
set(OUTLINED Projector Joystick Videocassette VideoCamera)
set(OUTLINE_COLOUR "#CCD6DD")

function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

file(MAKE_DIRECTORY "${OUT}/logo")

list(LENGTH LOGOS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET LOGOS ${i} name)
  list(GET LOGOS ${j} code)
  set(src "${PACKAGES}/@twemoji/svg/${code}.svg")
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "Picture ${src} is missing: run scripts/install-deps.sh")
  endif()
  file(READ "${src}" svg)
  if(name IN_LIST OUTLINED)
    string(REGEX MATCH "^(<svg[^>]*>)(.*)(</svg>[ \t\r\n]*)$" whole "${svg}")
    if(NOT whole)
      message(FATAL_ERROR "Picture ${src} is not one svg element")
    endif()
    set(open "${CMAKE_MATCH_1}")
    set(body "${CMAKE_MATCH_2}")
    # The outline is the picture's silhouette, stroked; the picture shrinks a
    # little so that the outline stays inside the view box.
    string(REGEX REPLACE " fill=\"[^\"]*\"" "" silhouette "${body}")
    set(svg "${open}<g transform=\"translate(1 1) scale(0.9444)\"><g fill=\"${OUTLINE_COLOUR}\" stroke=\"${OUTLINE_COLOUR}\" stroke-width=\"2\" stroke-linejoin=\"round\">${silhouette}</g>${body}</g></svg>")
  endif()
  write_if_changed("${OUT}/logo/${name}.svg" "${svg}")
endforeach()
