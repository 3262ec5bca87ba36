# The Linux install: the program, its man page, desktop entry and icons,
# and the user's README; with LICENSE and NEWS.md for every system, or in
# the Debian package the copyright and changelog Debian's policy asks for
# instead, and a README that names the copyright. Documents are compressed
# as Debian does (gzip -9n keeps no name or time, so the bytes are
# reproducible). Every folder is the builder's GNUInstallDirs choice.
set(doc_dir ${CMAKE_INSTALL_DOCDIR})
configure_file(${packaging}/vardel-config.1.in vardel-config.1 @ONLY)
add_custom_command(OUTPUT changelog
                   COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DTEMPLATE=${packaging}/changelog.in
                           -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${VARDEL_MAINTAINER}
                           -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/changelog -P ${CMAKE_CURRENT_LIST_DIR}/packaging-changelog.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${packaging}/changelog.in
                           ${CMAKE_CURRENT_LIST_DIR}/packaging-changelog.cmake VERBATIM)
# The README of each install, given the name its licence has there.
foreach(readme_and_licence "README.md;LICENSE" "debian/README.md;copyright")
  list(GET readme_and_licence 0 readme)
  list(GET readme_and_licence 1 licence)
  add_custom_command(OUTPUT ${readme}
                     COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DLICENSE=${licence}
                             -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/${readme} -P ${CMAKE_CURRENT_LIST_DIR}/packaging-readme.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/packaging-readme.cmake VERBATIM)
endforeach()
set(compressed "")
foreach(file vardel-config.1 changelog)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9n -c ${file} > ${file}.gz
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file} VERBATIM)
  list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(installed_documents ALL DEPENDS ${compressed} ${CMAKE_CURRENT_BINARY_DIR}/README.md
                                                  ${CMAKE_CURRENT_BINARY_DIR}/debian/README.md)

install(TARGETS vardel-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program loses the compiler's version string too, as Debian's
# own packages do (dh_strip): a package has no use for it.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vardel-config\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vardel-config.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A plain install takes every component but Debian's; the package takes the
# program's and Debian's (CPACK_INSTALL_CMAKE_PROJECTS below).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS.md
        DESTINATION ${doc_dir} COMPONENT upstream)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/README.md ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
              ${packaging}/copyright DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${packaging}/vardel-config.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/vardel-config-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vardel-config.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/icons/vardel-config.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION
    "The settings dialog of the Vardel D3D renderer plug-in for the PSEmu Pro\n"
    "emulator: one small window where the user picks the renderer's display\n"
    "mode, its palette mode and four on/off flags (animated textures,\n"
    "filtering, clear on swap and block fills).\n"
    "\n"
    "It reads and writes the 28-byte settings file VrdelD3D.vdl in the\n"
    "directory it is started from, where the renderer reads it. It runs\n"
    "natively on Wayland and on X11.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The libraries' packages from what the program links; the font its
# captions were measured with and the Wayland plugin Qt loads at run time
# are not linked, so they are named here. Without dpkg-shlibdeps the
# libraries would silently be missing: cpack refuses instead
# (require-package-tools.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-wayland")
# CPack would name the build machine's architecture; a cross build's
# package is for the machine its toolchain targets.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
# The made package is checked against the program inside (check-deb.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/check-deb.cmake)
