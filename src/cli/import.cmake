# lingbo-cli import: Rime dictionaries and ibus-table databases.
find_package(Qt5 REQUIRED COMPONENTS Sql)
target_sources(lingbo-cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/importcommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sqlitetable.cpp ${CMAKE_CURRENT_LIST_DIR}/sqlitetable.h
)
target_link_libraries(lingbo-cli PRIVATE Qt5::Sql)
