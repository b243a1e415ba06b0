# The chrome, message boxes, switch, settings and converter windows.
foreach(_t chrome messageboxes switchbutton setting converterwindow)
  lingbo_add_test(test${_t} ${CMAKE_CURRENT_LIST_DIR}/test${_t}.cpp LIBS lingbo-gui)
endforeach()
