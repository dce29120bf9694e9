# The desktop's icons in every size it asks for: each scalable icon rendered to PNG at build
# time by rsvg-convert, for desktops and software centres that take no SVG, installed beside
# the scalable one in the hicolor theme.
find_program(ZQ_RSVG_CONVERT rsvg-convert REQUIRED)
set(ZQ_ICON_SIZES 16 24 32 48 64 128 256)

# Renders resources/icons/SOURCE.svg as CONTEXT/NAME.png at every size and installs it
# under `theme` (the hicolor folder).
function(zq_add_icon source context name theme)
  set(svg ${PROJECT_SOURCE_DIR}/resources/icons/${source}.svg)
  set(pngs)
  foreach(size ${ZQ_ICON_SIZES})
    set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${context})
    add_custom_command(OUTPUT ${folder}/${name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ZQ_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
              --output=${folder}/${name}.png ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND pngs ${folder}/${name}.png)
    install(FILES ${folder}/${name}.png DESTINATION ${theme}/${size}x${size}/${context})
  endforeach()
  add_custom_target(${name}_icons ALL DEPENDS ${pngs})
  install(FILES ${svg} DESTINATION ${theme}/scalable/${context} RENAME ${name}.svg)
endfunction()
