# The Debian package (cpack -G DEB, run by tools/package.sh): the install layout under
# /usr, except that the player's link is /usr/games/kelmo, where Debian keeps games.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for colour text-mode game worlds")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelmo opens world files and plays their 60 x 25 boards of walls, gems, keys,\n"
    "doors, boulders, bombs, lions and tigers on an 80 x 25 colour text screen, with\n"
    "scripted objects that run programs in a small object language. It plays in a\n"
    "window, full screen or in a terminal, and comes with a short demo world.\n"
    "\n"
    "The kelmo-world tool compiles worlds written as text into world files, dumps\n"
    "world files as text, checks worlds for mistakes and draws a map of all their\n"
    "boards. While a world is being written, the player reloads it at each save.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_games_link.cmake)
include(CPack)
