# Installs the two programs as desktop programs: each with its desktop entry, its icon (the SVG and
# PNGs rendered from it at build time) and its manual page. Included from the root CMakeLists
# after the programs' folders, so that each is installed only when it is part of the build.

include(GNUInstallDirs)

set(DESKTOP_PROGRAMS backdrop patternpad)
set(ICON_SIZES 16 32 48 64 128 256)
set(DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)
set(ICON_BUILD_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ICON_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

find_program(RSVG_CONVERT rsvg-convert DOC "Renders the SVG icons to PNG (Debian: librsvg2-bin)")
if(NOT RSVG_CONVERT)
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) was not found: the PNG icons "
                  "cannot be rendered, and installing will stop with an error.")
  # An install without the PNG icons is incomplete: refuse it rather than install part of it.
  install(CODE "message(FATAL_ERROR \"Cannot install: rsvg-convert (librsvg2-bin) was missing \
when ${CMAKE_BINARY_DIR} was configured.\")")
endif()

set(rendered_icons)
foreach(program IN LISTS DESKTOP_PROGRAMS)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(svg ${DATA_DIR}/icons/${program}.svg)

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${DATA_DIR}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${svg} DESTINATION ${ICON_INSTALL_DIR}/scalable/apps)
  install(FILES ${DATA_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(RSVG_CONVERT)
    foreach(size IN LISTS ICON_SIZES)
      set(png ${ICON_BUILD_DIR}/${size}x${size}/apps/${program}.png)
      add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_BUILD_DIR}/${size}x${size}/apps
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering the ${size}x${size} icon of ${program}"
        VERBATIM)
      list(APPEND rendered_icons ${png})
      install(FILES ${png} DESTINATION ${ICON_INSTALL_DIR}/${size}x${size}/apps)
    endforeach()
  endif()
endforeach()

if(rendered_icons)
  add_custom_target(desktop_icons ALL DEPENDS ${rendered_icons})
endif()

# The session program: no window and no icon of its own, started at login by its autostart entry.
if(TARGET backdrop-session)
  install(TARGETS backdrop-session RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${DATA_DIR}/backdrop-session.desktop
          DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart)
  install(FILES ${DATA_DIR}/man/backdrop-session.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
