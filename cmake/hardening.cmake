# Debian's hardening for the Linux build: stack protector, fortified libc
# calls, full RELRO with bind-now, and a position-independent executable.
# _FORTIFY_SOURCE needs the optimizer, so only the optimized build types have
# it; a value the builder already passes in the flags is left as it is.
if(NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
