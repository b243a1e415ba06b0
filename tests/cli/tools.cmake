lingbo_add_test(testclitools testclitools.cpp)
add_dependencies(testclitools lingbo-cli)
