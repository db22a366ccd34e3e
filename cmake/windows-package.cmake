# The Windows packages, which hold the same files: the ZIP (cpack -G ZIP, run by
# tools/package-windows.sh), one folder with the player and the world tool, the font and
# the demo world beside them (the player reads its font from its own folder and lists the
# worlds there); and the installer kelmo-VERSION-setup.exe (target kelmo_installer, built
# with makensis from packaging/windows/kelmo.nsi). Besides the programs: the demo world's
# source, a README for Windows users (UTF-8 with a byte-order mark, which older Notepads
# need) and the licences of Kelmo and of the font, with Windows line ends.
set(KELMO_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/windows-stage)
string(ASCII 239 187 191 KELMO_BYTE_ORDER_MARK)

# kelmo_windows_text(TARGET SOURCE... [BOM]): the sources one after the other, with the
# version filled in and Windows line ends, as TARGET in the stage.
function(kelmo_windows_text target)
  set(content "")
  set(mark "")
  foreach(source ${ARGN})
    if(source STREQUAL BOM)
      set(mark ${KELMO_BYTE_ORDER_MARK})
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} part)
    string(APPEND content "${part}")
  endforeach()
  string(REPLACE "@VERSION@" ${PROJECT_VERSION} content "${content}")
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${KELMO_WINDOWS_STAGE}/${target} "${mark}${content}")
endfunction()

set(KELMO_WINDOWS_TEXTS ${CMAKE_SOURCE_DIR}/packaging/windows)
kelmo_windows_text(README.txt ${KELMO_WINDOWS_TEXTS}/README.txt BOM)
kelmo_windows_text(LICENSE.txt ${KELMO_WINDOWS_TEXTS}/LICENSE.txt)
kelmo_windows_text(FONT-LICENSE.txt ${KELMO_WINDOWS_TEXTS}/FONT-LICENSE.txt /usr/share/common-licenses/GPL-2)
configure_file(${CMAKE_SOURCE_DIR}/worlds/demo.kwt ${KELMO_WINDOWS_STAGE}/demo.kwt COPYONLY)
set(KELMO_WINDOWS_FILES ${CMAKE_BINARY_DIR}/MODE437.cpi ${CMAKE_BINARY_DIR}/demo.zzt)
foreach(file README.txt LICENSE.txt FONT-LICENSE.txt demo.kwt)
  list(APPEND KELMO_WINDOWS_FILES ${KELMO_WINDOWS_STAGE}/${file})
endforeach()

install(TARGETS kelmo kelmo-world RUNTIME DESTINATION .)
install(FILES ${KELMO_WINDOWS_FILES} DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kelmo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

find_program(KELMO_MAKENSIS makensis)
if(KELMO_MAKENSIS)
  set(KELMO_SETUP ${CMAKE_BINARY_DIR}/kelmo-${PROJECT_VERSION}-setup.exe)
  set(KELMO_NSIS_SCRIPT ${KELMO_WINDOWS_TEXTS}/kelmo.nsi)
  add_custom_command(
    OUTPUT ${KELMO_SETUP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kelmo> $<TARGET_FILE:kelmo-world> ${KELMO_ICO}
            ${KELMO_WINDOWS_STAGE}
    COMMAND ${CMAKE_STRIP} ${KELMO_WINDOWS_STAGE}/kelmo.exe ${KELMO_WINDOWS_STAGE}/kelmo-world.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/MODE437.cpi ${CMAKE_BINARY_DIR}/demo.zzt ${KELMO_WINDOWS_STAGE}
    COMMAND ${KELMO_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${KELMO_WINDOWS_STAGE}
            -DOUTFILE=${KELMO_SETUP} ${KELMO_NSIS_SCRIPT}
    DEPENDS kelmo kelmo-world ${KELMO_ICO} ${KELMO_WINDOWS_FILES} ${KELMO_NSIS_SCRIPT}
    COMMENT "Building the installer kelmo-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  add_custom_target(kelmo_installer ALL DEPENDS ${KELMO_SETUP})
  add_dependencies(kelmo_installer kelmo_font kelmo_demo_world kelmo_ico)
  if(BUILD_TESTING)
    add_test(NAME windows.installer
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/platform/windows/installer_test.sh ${KELMO_SETUP})
    set_tests_properties(windows.installer PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endif()
endif()
