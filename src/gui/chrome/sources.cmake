# Frameless window chrome shared by every window: icon font, dragging, dialog set-up.
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/iconhelper.cpp ${CMAKE_CURRENT_LIST_DIR}/iconhelper.h
  ${CMAKE_CURRENT_LIST_DIR}/windowdrag.cpp ${CMAKE_CURRENT_LIST_DIR}/windowdrag.h
  ${CMAKE_CURRENT_LIST_DIR}/framelesswindow.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogchrome.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogchrome.h
  ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures.h
  ${CMAKE_CURRENT_LIST_DIR}/programdir.cpp ${CMAKE_CURRENT_LIST_DIR}/programdir.h
)
# The pictures and the icon font, compiled by resources/pictures.cmake.
target_link_libraries(lingbo-gui PUBLIC lingbo-pictures)
