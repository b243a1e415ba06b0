lingbo_add_test(testcliviews testcliviews.cpp)
add_dependencies(testcliviews lingbo-cli)
