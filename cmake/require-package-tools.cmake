# Run by cpack before it builds the Debian package. Without dpkg-shlibdeps
# CPack still makes a package, one whose Depends lack every library; without
# file it fails with a message that names neither tool nor package. Both are
# looked for on the PATH, as the user's shell would.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool_and_package "dpkg-shlibdeps;dpkg-dev" "file;file")
    list(GET tool_and_package 0 tool)
    list(GET tool_and_package 1 package)
    unset(tool_path)
    find_program(tool_path ${tool} NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
    if(NOT tool_path)
      message(FATAL_ERROR "cpack: the Debian package needs ${tool}, from the Debian package ${package}: "
                          "apt-get install ${package}")
    endif()
  endforeach()
endif()
