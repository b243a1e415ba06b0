# The main window and the skins.
target_sources(lingbo-gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/velmo.cpp ${CMAKE_CURRENT_LIST_DIR}/velmo.h
  ${CMAKE_CURRENT_LIST_DIR}/velmo.ui
  ${CMAKE_CURRENT_LIST_DIR}/velmo_race.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_chrome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_details.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_analysis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/velmo_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helptexts.cpp ${CMAKE_CURRENT_LIST_DIR}/helptexts.h
  ${CMAKE_CURRENT_LIST_DIR}/../skin/skin.cpp ${CMAKE_CURRENT_LIST_DIR}/../skin/skin.h
  ${LINGBO_SKINS_QRC}
)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/helptexts.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS LINGBO_DOWNLOAD_URL="${LINGBO_DOWNLOAD_URL}"
             LINGBO_VERSION="${PROJECT_VERSION}")
