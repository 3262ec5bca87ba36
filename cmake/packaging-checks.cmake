# Read by cpack before each package it makes, on every system. CMake's own
# source package copies the source folder as it lies, build trees and
# packages included (CPACK_INSTALLED_DIRECTORIES, which no binary package
# here sets); the source tarball is the committed tree, made by
# scripts/release.sh, so cpack refuses to make the other.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "cpack: this project makes no CMake source package, which would hold whatever lies in "
                      "the source folder; the source tarball is made from the committed tree by "
                      "scripts/release.sh (or git archive)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/require-package-tools.cmake)
