# The Windows ZIP (cpack -G ZIP, run by tools/package-windows.sh): one folder holding the
# player, the world tool, the font and the demo world beside them (the player reads its
# font from its own folder and lists the worlds there), and the README and the licence as
# text files with Windows line ends.
install(TARGETS kelmo kelmo-world RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/MODE437.cpi ${CMAKE_BINARY_DIR}/demo.zzt DESTINATION .)
set(KELMO_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/windows-stage)
foreach(text README.md:README.txt packaging/copyright:LICENSE.txt)
  string(REPLACE ":" ";" names ${text})
  list(GET names 0 source)
  list(GET names 1 target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  file(READ ${CMAKE_SOURCE_DIR}/${source} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${KELMO_WINDOWS_STAGE}/${target} "${content}")
  install(FILES ${KELMO_WINDOWS_STAGE}/${target} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kelmo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
