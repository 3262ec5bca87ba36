# cmake --install puts the program in bin/ with its man page, desktop entry,
# icons and documents; cpack builds a Debian package on Linux and, for
# Windows, a zip per architecture of the exe with its licence and README.
# There is no CMake source package: see packaging-checks.cmake.
include(GNUInstallDirs)
# GNUInstallDirs names the documents' folder after project(), VardelConfig;
# the program's is vardel-config, unless the builder sets another.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vardel-config)
endif()
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# A placeholder for a developer's own packages; scripts/release.sh refuses
# to make a release without the maintainer's real name and address.
set(VARDEL_MAINTAINER "vardel-config maintainers <maintainers@vardel-config.invalid>"
    CACHE STRING "The Debian package's maintainer, as \"Name <address>\"; set your own")

set(CPACK_PACKAGE_NAME vardel-config)
set(CPACK_PACKAGE_VENDOR "The vardel-config authors")
set(CPACK_PACKAGE_CONTACT "${VARDEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging-checks.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-modes.cmake)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging-windows.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/packaging-debian.cmake)
endif()
include(CPack)
