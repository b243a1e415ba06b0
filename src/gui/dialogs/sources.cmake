# Message boxes, the switch button, the settings window and the converter window.
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox.ui
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox2.ui
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessagebox3.ui
)
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/switchbutton.cpp ${CMAKE_CURRENT_LIST_DIR}/switchbutton.h
  ${CMAKE_CURRENT_LIST_DIR}/setting.cpp ${CMAKE_CURRENT_LIST_DIR}/setting.h
  ${CMAKE_CURRENT_LIST_DIR}/setting.ui
)
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/widget.cpp ${CMAKE_CURRENT_LIST_DIR}/widget.h
  ${CMAKE_CURRENT_LIST_DIR}/widget.ui
)
