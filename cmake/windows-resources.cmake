# The resources of the Windows programs: the icon the build draws, version information and
# a manifest (DPI awareness, the UTF-8 code page where the system offers it).
#   kelmo_windows_resources(TARGET "DESCRIPTION")
enable_language(RC)
function(kelmo_windows_resources target description)
  set(KELMO_PROGRAM ${target})
  set(KELMO_DESCRIPTION "${description}")
  set(KELMO_MANIFEST ${CMAKE_BINARY_DIR}/resources/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${KELMO_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${CMAKE_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/resources/${target}.rc PROPERTIES
                              OBJECT_DEPENDS "${KELMO_ICO};${KELMO_MANIFEST}")
  add_dependencies(${target} kelmo_ico)
endfunction()
