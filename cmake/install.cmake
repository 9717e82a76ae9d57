# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the programs as desktop programs: each with its desktop entry, its icon (the SVG and
# PNGs rendered from it at build time), its manual page and its AppStream metainfo; and the
# default Windows directory that a first start is seeded from. Included from the root CMakeLists
# after the programs' folders, so that each is installed only when it is part of the build.
# cmake/package.cmake makes a Debian package of exactly what is installed here.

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

# Each window program's AppStream id, which names its desktop entry and metainfo file too.
set(APP_ID_backdrop io.github.backdrop_desktop.Backdrop)
set(APP_ID_patternpad io.github.backdrop_desktop.Patternpad)
# Web address of the screenshots of docs/screenshots/, for whoever publishes the package.
set(SCREENSHOT_BASE_URL "https://backdrop.example.org/docs/screenshots" CACHE STRING
    "Web address where docs/screenshots/ is published")

# A desktop entry whose Exec line and, for the autostart entry, place follow the prefix given
# at install time (cmake/install_desktop_entry.cmake).
function(install_desktop_entry source program kind)
  install(CODE "
    set(ENTRY_SOURCE \"${source}\")
    set(ENTRY_PROGRAM \"${program}\")
    set(ENTRY_KIND ${kind})
    set(ENTRY_STAGE \"${CMAKE_BINARY_DIR}/installed-entries\")
    set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/install_desktop_entry.cmake\")")
endfunction()

set(rendered_icons)
foreach(program IN LISTS DESKTOP_PROGRAMS)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(svg ${DATA_DIR}/icons/${program}.svg)
  set(id ${APP_ID_${program}})

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install_desktop_entry(${DATA_DIR}/${id}.desktop ${program} menu)
  install(FILES ${svg} DESTINATION ${ICON_INSTALL_DIR}/scalable/apps)
  install(FILES ${DATA_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(metainfo ${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml)
  configure_file(${DATA_DIR}/${id}.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
  install_desktop_entry(${DATA_DIR}/backdrop-session.desktop backdrop-session autostart)
  # sway reads no autostart entries: its configuration snippet starts the session there.
  install(FILES ${DATA_DIR}/sway/backdrop-session
          DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/sway/config.d)
  install(FILES ${DATA_DIR}/man/backdrop-session.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The desktop services the programs open at their first delivery or wallpaper, in the place
# their build gave them, relative to the programs.
if(TARGET desktop_services_module)
  install(TARGETS desktop_services_module LIBRARY DESTINATION ${DESKTOP_SERVICES_MODULE_DIR})
endif()

# The default Windows directory: the demo's profile files and pictures, and its screen saver under
# the name the demo's system.ini gives it. The saver is a program, so it is installed with the
# private programs and linked from the data directory. The build tree gets the same directory
# beside bin/, so that the programs built there find it as the installed ones do.
set(DEMO_DIR ${CMAKE_CURRENT_LIST_DIR}/../demo)
set(DEFAULT_WINDOWS_DIR ${CMAKE_INSTALL_DATADIR}/backdrop/windows)
set(SAVER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/backdrop)
file(STRINGS ${DEMO_DIR}/system.ini saver_line REGEX "^[Ss][Cc][Rr][Nn][Ss][Aa][Vv][Ee]\\.[Ee][Xx][Ee]=")
string(REGEX REPLACE "^[^=]*=([^\r]*).*" "\\1" SAVER_FILE_NAME "${saver_line}")
if(NOT SAVER_FILE_NAME MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
  message(FATAL_ERROR "demo/system.ini: [boot] SCRNSAVE.EXE must name a file of the directory")
endif()
file(GLOB demo_files CONFIGURE_DEPENDS ${DEMO_DIR}/*.ini ${DEMO_DIR}/*.BMP)

if(TARGET drift)
  set(staged ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${DEFAULT_WINDOWS_DIR_FROM_BIN})
  add_custom_target(default_windows_dir ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${demo_files} ${staged}
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:drift> ${staged}/${SAVER_FILE_NAME}
    DEPENDS drift ${demo_files}
    COMMENT "Staging the default Windows directory beside the programs"
    VERBATIM)

  install(FILES ${demo_files} DESTINATION ${DEFAULT_WINDOWS_DIR})
  install(TARGETS drift RUNTIME DESTINATION ${SAVER_INSTALL_DIR})
  # A relative link, so that the install can be moved as a whole (and a package's root changed).
  file(RELATIVE_PATH saver_link_target ${CMAKE_INSTALL_FULL_DATADIR}/backdrop/windows
       ${CMAKE_INSTALL_FULL_LIBEXECDIR}/backdrop/drift)
  set(saver_link ${CMAKE_BINARY_DIR}/install-links/${SAVER_FILE_NAME})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  file(CREATE_LINK ${saver_link_target} ${saver_link} SYMBOLIC)
  install(FILES ${saver_link} DESTINATION ${DEFAULT_WINDOWS_DIR})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

# The removal of an install made from this build tree.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
