# Article and code-table tools: shuffle, character frequency, table statistics,
# the converter.
target_sources(lingbo-core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/linepieces.h
  ${CMAKE_CURRENT_LIST_DIR}/shuffle.cpp ${CMAKE_CURRENT_LIST_DIR}/shuffle.h
  ${CMAKE_CURRENT_LIST_DIR}/frequency.cpp ${CMAKE_CURRENT_LIST_DIR}/frequency.h
  ${CMAKE_CURRENT_LIST_DIR}/tablestats.cpp ${CMAKE_CURRENT_LIST_DIR}/tablestats.h
  ${CMAKE_CURRENT_LIST_DIR}/converter.cpp ${CMAKE_CURRENT_LIST_DIR}/converter.h
  ${CMAKE_CURRENT_LIST_DIR}/uniquecoderule.cpp ${CMAKE_CURRENT_LIST_DIR}/uniquecoderule.h
)
