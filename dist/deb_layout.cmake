# Run by cpack on the staged files before it packs them: Debian keeps the
# commands of games in /usr/games, not /usr/bin. The command finds the rest of
# the game relative to its own folder, which is as deep as bin/ is.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT CPACK_PV_COMMAND_DIR STREQUAL "bin")
  message(FATAL_ERROR "the command is installed into '${CPACK_PV_COMMAND_DIR}', expected bin")
endif()
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/plumvault ${usr}/games/plumvault)
file(GLOB left ${usr}/bin/*)
if(left)
  message(FATAL_ERROR "more than the command in bin/: ${left}")
endif()
file(REMOVE_RECURSE ${usr}/bin)
