# The Windows zip: the exe, vardel-config-LICENSE.txt and
# vardel-config-README.txt side by side, to be unpacked into the emulator's
# folder: named for the program, the texts overwrite no file of the
# emulator's or of another plug-in's there. They have the CRLF line ends
# Notepad and older Windows expect. The zip's name says the architecture, so
# the two never overwrite each other, and one name has one oldest Windows:
# -win32 is always the exe that runs from XP SP3 on, and a 32-bit exe that
# its compiler could build only for Windows 7 on is -win32-win7 (see
# mingw-w64-i686.cmake).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_architecture 64-bit)
  set(zip_suffix win64)
  set(windows_also "and on Windows 11 on ARM")
else()
  set(windows_architecture 32-bit)
  if(VARDEL_OLDEST_WINDOWS_VERSION STREQUAL "0x0501")
    set(zip_suffix win32)
  else()
    set(zip_suffix win32-win7)
  endif()
  set(windows_also "64-bit Windows included, and on Windows 10 and 11 on ARM")
endif()
# The README names the Windows versions this exe was built for: the 32-bit
# one starts at XP SP3 only where its compiler allows (see
# mingw-w64-i686.cmake).
if(VARDEL_OLDEST_WINDOWS_VERSION STREQUAL "0x0501")
  set(windows_versions "Windows XP SP3, Vista, 7, 8, 8.1, 10 and 11")
else()
  set(windows_versions "Windows 7 SP1, 8, 8.1, 10 and 11")
endif()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE vardel-config-LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${packaging}/README.txt.in vardel-config-README.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS vardel-config RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vardel-config-LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/vardel-config-README.txt
        DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME vardel-config-${PROJECT_VERSION}-${zip_suffix})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
