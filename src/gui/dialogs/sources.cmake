# Message boxes, the switch button, the settings window and the converter window.
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.ui
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.ui
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.ui
)
