# Run by CPack on the staged package: Debian keeps the commands that start games in
# /usr/games, so the player's link moves there from /usr/bin. The link is relative and
# one level below /usr either way, so it still reaches /usr/lib/kelmo/kelmo.
set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_SYMLINK ${usr}/bin/kelmo)
  message(FATAL_ERROR "the staged package has no link ${usr}/bin/kelmo")
endif()
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/kelmo ${usr}/games/kelmo)
