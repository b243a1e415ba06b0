add_executable(lingbo-bench-tools ${CMAKE_CURRENT_LIST_DIR}/benchtools.cpp)
target_link_libraries(lingbo-bench-tools PRIVATE lingbo-core)
