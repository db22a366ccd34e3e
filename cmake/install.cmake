# The install layout. The player reads its font and lists worlds from its own folder, so
# it lives with MODE437.cpi and demo.zzt in lib/kelmo, and so does the world tool, whose
# maps draw with that font; bin/kelmo and bin/kelmo-world are relative links to them (both
# resolve their real path). The Debian package settings follow in package.cmake.
if(EMSCRIPTEN)
  return()
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake)
  return()
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(KELMO_PRIVATE_DIR lib/kelmo)

install(TARGETS kelmo kelmo-world RUNTIME DESTINATION ${KELMO_PRIVATE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/MODE437.cpi ${CMAKE_BINARY_DIR}/demo.zzt DESTINATION ${KELMO_PRIVATE_DIR})

set(KELMO_STAGE ${CMAKE_BINARY_DIR}/install-stage)
file(MAKE_DIRECTORY ${KELMO_STAGE}/bin)
foreach(program kelmo kelmo-world)
  file(CREATE_LINK ../${KELMO_PRIVATE_DIR}/${program} ${KELMO_STAGE}/bin/${program} SYMBOLIC)
  install(FILES ${KELMO_STAGE}/bin/${program} DESTINATION bin)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelmo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelmo.xml DESTINATION share/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)

# Manual pages and the changelog carry the project version and are installed compressed.
set(KELMO_PACKAGE_MAINTAINER "Kelmo developers <kelmo@example.org>"
    CACHE STRING "Who signs the changelog and the Debian package")
string(TIMESTAMP KELMO_BUILD_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KELMO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(compressed)
foreach(page kelmo.6 kelmo-world.1 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.in ${KELMO_STAGE}/${page} @ONLY)
  add_custom_command(
    OUTPUT ${KELMO_STAGE}/${page}.gz
    COMMAND gzip -n -9 -c ${KELMO_STAGE}/${page} > ${KELMO_STAGE}/${page}.gz
    DEPENDS ${KELMO_STAGE}/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${KELMO_STAGE}/${page}.gz)
endforeach()
add_custom_target(kelmo_install_pages ALL DEPENDS ${compressed})
install(FILES ${KELMO_STAGE}/kelmo.6.gz DESTINATION share/man/man6)
install(FILES ${KELMO_STAGE}/kelmo-world.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/world-format.md
              ${CMAKE_SOURCE_DIR}/docs/object-language.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright ${KELMO_STAGE}/changelog.gz
        DESTINATION share/doc/kelmo)

# cmake --build BUILD --target uninstall: removes what the last install put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
