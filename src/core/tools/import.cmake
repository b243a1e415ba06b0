# Importers of other input methods' tables into plain source tables.
target_sources(lingbo-core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/importedtable.cpp ${CMAKE_CURRENT_LIST_DIR}/importedtable.h
  ${CMAKE_CURRENT_LIST_DIR}/rimedict.cpp ${CMAKE_CURRENT_LIST_DIR}/rimedict.h
)
