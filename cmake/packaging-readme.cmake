# Writes the README that installs with the program: README.md without the
# sections for those who build it, and without pictures and links to files
# of the source tree, which an installed program does not have. A link's
# text stays; a link to the web stays whole. LICENSE is the licence's name
# in the install (the Debian package's is copyright): the README names the
# file beside it.
# Usage: cmake -DREADME=README.md [-DLICENSE=copyright] -DOUTPUT=README.md -P packaging-readme.cmake
if(NOT DEFINED LICENSE)
  set(LICENSE LICENSE)
endif()
set(builders_sections "Building it yourself" "More")

file(READ ${README} readme)
foreach(section IN LISTS builders_sections)
  string(FIND "${readme}" "\n## ${section}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no section \"## ${section}\" for those who build it; "
                        "name its sections for them in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  string(SUBSTRING "${readme}" 0 ${start} before)
  math(EXPR after_heading "${start} + 1")
  string(SUBSTRING "${readme}" ${after_heading} -1 rest)
  string(FIND "${rest}" "\n## " end)
  if(end EQUAL -1)
    set(rest "")
  else()
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  set(readme "${before}${rest}")
endforeach()

string(REPLACE "[LICENSE](LICENSE)" "[${LICENSE}](${LICENSE})" readme "${readme}")
# A target without a colon is a path, not an address on the web.
string(REGEX REPLACE "!\\[[^]\n]*\\]\\([^):\n]*\\)" "" readme "${readme}")
string(REGEX REPLACE "\\[([^]\n]*)\\]\\([^):\n]*\\)" "\\1" readme "${readme}")
string(REGEX REPLACE "\n\n\n+" "\n\n" readme "${readme}")
string(REGEX REPLACE "\n+$" "\n" readme "${readme}")
file(WRITE ${OUTPUT} "${readme}")
