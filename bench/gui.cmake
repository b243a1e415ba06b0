# The desktop race from the click to the filled panels.
if(TARGET lingbo-gui)
  add_executable(lingbo-bench-gui ${CMAKE_CURRENT_LIST_DIR}/benchgui.cpp)
  target_link_libraries(lingbo-bench-gui PRIVATE lingbo-gui)
endif()
