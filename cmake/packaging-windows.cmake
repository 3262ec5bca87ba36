# The Windows zip: the exe, LICENSE.txt and README.txt side by side, the
# texts with the CRLF line ends Notepad and older Windows expect. The zip's
# name says the architecture, so the two never overwrite each other.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_architecture 64-bit)
  set(zip_suffix win64)
else()
  set(windows_architecture 32-bit)
  set(zip_suffix win32)
endif()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${packaging}/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS vardel-config RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME vardel-config-${PROJECT_VERSION}-${zip_suffix})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
