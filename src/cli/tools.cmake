# lingbo-cli convert, table-stats, freq and sort-freq.
target_sources(lingbo-cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/toolcommands.cpp)
