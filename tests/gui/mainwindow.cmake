# The main window on the offscreen platform.
lingbo_add_test(testmainwindow
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/testmainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/fixture.h
  LIBS lingbo-gui)
lingbo_add_test(testmainwindowcommands
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/testcommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/fixture.h
  LIBS lingbo-gui)
