# Installs a build folder into PREFIX as `cmake --install` does, but writes the list of the
# installed files to MANIFEST: the build folder's own install_manifest.txt, the record of
# the user's install, is left alone.
#   cmake -DBUILD=FOLDER -DPREFIX=FOLDER -DMANIFEST=FILE -P install_into.cmake
set(CMAKE_INSTALL_PREFIX "${PREFIX}")
# The install scripts end by writing the manifest into the build folder; that one write is
# sent to MANIFEST (a macro, so that the lists the install appends to stay in scope).
macro(file)
  if("${ARGV0}" STREQUAL "WRITE" AND "${ARGV1}" MATCHES "/install_manifest[^/]*\\.txt$")
    _file(WRITE "${MANIFEST}" "${ARGV2}")
  else()
    _file(${ARGV})
  endif()
endmacro()
include("${BUILD}/cmake_install.cmake")
