# Writes the Debian changelog entry of this version from the newest section
# of NEWS.md, which must be this version's: "## VERSION (YYYY-MM-DD)" and a
# list of "- " items, each wrapped with two spaces.
# Usage: cmake -DNEWS=NEWS.md -DTEMPLATE=changelog.in -DVERSION=1.0.0
#              -DMAINTAINER="Name <address>" -DOUTPUT=changelog -P packaging-changelog.cmake
function(refuse why)
  message(FATAL_ERROR "${NEWS}: ${why}")
endfunction()

file(READ ${NEWS} news)
string(FIND "${news}" "\n## " start)
if(start EQUAL -1)
  refuse("no section \"## VERSION (DATE)\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${news}" ${start} -1 news)
string(REGEX MATCH "^## ([^\n]*)\n" heading "${news}")
set(heading "${CMAKE_MATCH_1}")
if(NOT heading MATCHES "^([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  refuse("the newest section's heading \"${heading}\" is not \"VERSION (YYYY-MM-DD)\"")
endif()
set(news_version ${CMAKE_MATCH_1})
set(news_day ${CMAKE_MATCH_2})
if(NOT news_version STREQUAL VERSION)
  refuse("the newest section is ${news_version}'s, not ${VERSION}'s: add ${VERSION}'s above it")
endif()

# The section's lines, from its heading to the next heading.
string(LENGTH "## ${heading}\n" heading_length)
string(SUBSTRING "${news}" ${heading_length} -1 body)
string(FIND "${body}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${body}" 0 ${end} body)
endif()
string(REGEX REPLACE "\n\n+" "\n" body "\n${body}\n")
if(body STREQUAL "\n")
  refuse("${VERSION}'s section is empty")
endif()
if(body MATCHES "\n([^-\n ][^\n]*|-[^ ][^\n]*| [^ ][^\n]*)\n")
  refuse("${VERSION}'s section holds \"${CMAKE_MATCH_1}\", which is neither a \"- \" item nor a line wrapped with two spaces")
endif()
string(REGEX REPLACE "\n  " "\n    " body "${body}")
string(REGEX REPLACE "\n- " "\n  * " body "${body}")
string(REGEX REPLACE "^\n|\n$" "" news_items "${body}")
# Debian's tools take a changelog line of up to 80 characters. CMake's
# expressions have no counted repeats.
string(REPEAT "[^\n]" 81 too_long)
if(news_items MATCHES "${too_long}")
  refuse("${VERSION}'s section has a line longer than 78 characters")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${news_day} OUTPUT_VARIABLE news_date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(READ ${TEMPLATE} entry)
string(CONFIGURE "${entry}" entry @ONLY)
file(WRITE ${OUTPUT} "${entry}")
