# The Windows zip: the exe, vardel-config-LICENSE.txt and
# vardel-config-README.txt side by side, to be unpacked into the emulator's
# folder: named for the program, the texts overwrite no file of the
# emulator's or of another plug-in's there. They have the CRLF line ends
# Notepad and older Windows expect. The zip's name says the architecture, so
# the two never overwrite each other.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_architecture 64-bit)
  set(zip_suffix win64)
else()
  set(windows_architecture 32-bit)
  set(zip_suffix win32)
endif()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE vardel-config-LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${packaging}/README.txt.in vardel-config-README.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS vardel-config RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vardel-config-LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/vardel-config-README.txt
        DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME vardel-config-${PROJECT_VERSION}-${zip_suffix})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
