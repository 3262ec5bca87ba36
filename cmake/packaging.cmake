# cmake --install puts the program in bin/ and the README in the
# documentation folder; cpack builds a Debian package on Linux and a zip of
# the exe with the README for Windows.
include(GNUInstallDirs)
if(WIN32)
  # The zip holds the exe and the README side by side.
  install(TARGETS vardel-config RUNTIME DESTINATION .)
else()
  install(TARGETS vardel-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME vardel-config)
set(CPACK_PACKAGE_VENDOR "Vardel")
set(CPACK_PACKAGE_CONTACT "Vardel D3D maintainers <vardel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  install(FILES README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vardel-config-${PROJECT_VERSION}-windows)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vardel-config)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_STRIP_FILES ON)
  # The libraries' packages from what the program links; the font its
  # captions were measured with and the Wayland plugin Qt loads at run time
  # are not linked, so they are named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-wayland")
endif()
include(CPack)
