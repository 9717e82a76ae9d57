# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of what cmake/install.cmake installs: `cpack -G DEB` in the build directory
# (or `cmake --build <build> --target package`). Its runtime dependencies are computed from the
# installed programs by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME backdrop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The backdrop developers")
set(PACKAGE_MAINTAINER "The backdrop developers <backdrop@example.org>" CACHE STRING
    "Maintainer of the Debian package, name and mail address")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop pattern, wallpaper and screen saver settings")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged as an install into /usr under DESTDIR, so that the install rules place what they place
# for /usr (the autostart entry in /etc/xdg/autostart) and write /usr's paths into the entries.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# Packing installs the one component every rule belongs to, so that its record of installed
# files is install_manifest_Unspecified.txt and the record of a `cmake --install` of the same
# build tree, which the removal reads, stays as it was.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description below the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "backdrop opens the Desktop window: the desktop pattern, the wallpaper and
whether it is tiled, the screen saver and its delay, icon spacing and title
wrapping, the sizing grid, the border width and the cursor blink rate.
patternpad edits 8 x 8 desktop patterns and their catalogue of names.

The settings are kept in the profile files win.ini, control.ini and
system.ini. A first start is given a small set of patterns, pictures and a
screen saver to choose from.")

# What Debian asks of every package besides what is installed (its copyright and changelog, the
# manual pages compressed) is added to the package's tree just before it is packed.
string(TIMESTAMP PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(PACKAGE_COPYRIGHT_FILE ${DATA_DIR}/copyright)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_tree.cmake.in
               ${CMAKE_BINARY_DIR}/package_tree.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/package_tree.cmake)

include(CPack)
