# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time, when the prefix is known (`cmake --install --prefix` sets it only then):
# installs one desktop entry, its Exec line naming the installed program.
#   ENTRY_SOURCE   the entry in data/
#   ENTRY_PROGRAM  the program it starts
#   ENTRY_KIND     "menu" (the prefix's share/applications) or "autostart"
#   ENTRY_STAGE    a folder of the build tree for the entry as installed
#   BINDIR, DATADIR, SYSCONFDIR  GNUInstallDirs' folders, relative to the prefix or absolute

set(prefix "${CMAKE_INSTALL_PREFIX}")
cmake_path(ABSOLUTE_PATH prefix NORMALIZE)
cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH DATADIR BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE datadir)
cmake_path(ABSOLUTE_PATH SYSCONFDIR BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE sysconfdir)
string(REGEX REPLACE "/$" "" bindir "${bindir}")

# A program in the system's program folders is found by name on every login's PATH; any other is
# named by its whole path, so that the entry starts it whatever PATH the login has.
if(bindir STREQUAL "/usr/bin" OR bindir STREQUAL "/usr/local/bin")
  set(exec "${ENTRY_PROGRAM}")
else()
  set(exec "${bindir}/${ENTRY_PROGRAM}")
  if(exec MATCHES "[\"`$\\\\%\n]")
    message(FATAL_ERROR "Cannot install into ${prefix}: a desktop entry cannot name ${exec}")
  elseif(exec MATCHES "[ \t'><~|&;*?#()]")
    set(exec "\"${exec}\"")
  endif()
endif()

# Where a desktop reads the entry: a prefix in the user's home has the user's autostart folder;
# /usr and /usr/local have the system's, /etc/xdg/autostart; any other prefix its own etc/xdg.
set(home "$ENV{HOME}")
set(in_home OFF)
if(home MATCHES "^/." AND NOT home STREQUAL "/")
  cmake_path(IS_PREFIX home "${prefix}" NORMALIZE in_home)
endif()
if(ENTRY_KIND STREQUAL "menu")
  set(destination "${datadir}/applications")
elseif(in_home)
  set(config "$ENV{XDG_CONFIG_HOME}")
  if(NOT config MATCHES "^/")
    set(config "${home}/.config")
  endif()
  set(destination "${config}/autostart")
elseif(prefix STREQUAL "/usr" OR prefix STREQUAL "/usr/local")
  set(destination "/etc/xdg/autostart")
else()
  set(destination "${sysconfdir}/xdg/autostart")
endif()

file(READ "${ENTRY_SOURCE}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${exec}" entry "${entry}")
cmake_path(GET ENTRY_SOURCE FILENAME name)
file(MAKE_DIRECTORY "${ENTRY_STAGE}")
file(WRITE "${ENTRY_STAGE}/${name}" "${entry}")
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${ENTRY_STAGE}/${name}")
