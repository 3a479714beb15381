# The command line stands apart from the window: longwire-cli may link every floor below it,
# never the window's library. Run by CTest with LIBS, the CLI's link libraries, as CMake sees them.
foreach(lib IN LISTS LIBS)
  if(lib MATCHES "appcore")
    message(FATAL_ERROR "longwire-cli links ${lib}, the window's library; it may use the floors below the window only")
  endif()
endforeach()
message(STATUS "longwire-cli links: ${LIBS}")
# The floors under the widgets, and the nec2c runner, link no Qt.
foreach(lib IN LISTS QTFREE)
  if(lib MATCHES "Qt")
    message(FATAL_ERROR "a Qt-free library links ${lib}: ${QTFREE}")
  endif()
endforeach()
message(STATUS "Qt-free libraries link: ${QTFREE}")
