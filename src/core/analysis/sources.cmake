# The result analyses behind the panel buttons and the menu's statistics.
target_sources(lingbo-core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/viewcommon.cpp ${CMAKE_CURRENT_LIST_DIR}/viewcommon.h
  ${CMAKE_CURRENT_LIST_DIR}/detailviews.cpp ${CMAKE_CURRENT_LIST_DIR}/detailviews.h
  ${CMAKE_CURRENT_LIST_DIR}/keyusage.cpp ${CMAKE_CURRENT_LIST_DIR}/keyusage.h
  ${CMAKE_CURRENT_LIST_DIR}/fingering.cpp ${CMAKE_CURRENT_LIST_DIR}/fingering.h
  ${CMAKE_CURRENT_LIST_DIR}/otherstats.cpp ${CMAKE_CURRENT_LIST_DIR}/otherstats.h
)
