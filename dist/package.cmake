# The Debian package, made by `cpack` in the build folder from the install
# rules above: plumvault_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plumvault)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quince Lantern Games")
set(CPACK_PACKAGE_CONTACT "Quince Lantern Games <plumvault@quincelantern.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quincelantern.example/plumvault/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gravity puzzle game of boxes, switches and a keycard")
set(CPACK_PACKAGE_DESCRIPTION
    "Walk a vault of 15 by 20 cells, push boxes and barrels onto goals, flip
gravity, ride gravity beams, press switch plates that open and close gates
and carry the keycard to its reader, then leave through the exit in as few
moves as you can. Forty levels in eight chapters, a best move count kept
for each, undo back to the start of a level, and a level editor for
levelpacks. Plays with keyboard, mouse or gamepad.")
# Everything under /usr, as the Debian layout asks, whatever prefix the
# build folder was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The about page's links open through xdg-open; the game runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PV_COMMAND_DIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb_layout.cmake)
include(CPack)

# `cmake --build <build> --target deb` builds the game and packs it. cpack
# itself only packs what is built: it would otherwise build every test and
# tool first, none of which goes into the package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON CACHE INTERNAL "")
add_custom_target(
  deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the game into a Debian package"
  VERBATIM)
add_dependencies(deb plumvault)
