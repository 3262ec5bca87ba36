# Run by cpack once a package's files are installed in its staging folder,
# before they are packed: every folder becomes 0755 and every file 0644, or
# 0755 when its owner may run it. The install makes its folders as the
# builder's umask allows (0700 under umask 077), and a package must not
# carry that.
set(shared_directory OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(shared_file OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries ITEMS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS ${shared_directory})
  else()
    execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
    if(not_executable)
      file(CHMOD "${entry}" PERMISSIONS ${shared_file})
    else()
      file(CHMOD "${entry}" PERMISSIONS ${shared_directory})
    endif()
  endif()
endforeach()
