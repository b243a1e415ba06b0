add_executable(lingbo-bench-analysis benchanalysis.cpp)
target_link_libraries(lingbo-bench-analysis PRIVATE lingbo-core)
