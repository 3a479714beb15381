# The command line stands apart from the window: longwire-cli may link the lengths and the widgets,
# never the window's library. Run by CTest with LIBS, the CLI's link libraries, as CMake sees them.
foreach(lib IN LISTS LIBS)
  if(lib MATCHES "appcore")
    message(FATAL_ERROR "longwire-cli links ${lib}, the window's library; it may use lengths/ and widgets/ only")
  endif()
endforeach()
message(STATUS "longwire-cli links: ${LIBS}")
