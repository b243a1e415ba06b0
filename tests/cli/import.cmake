find_package(Qt5 REQUIRED COMPONENTS Sql)
lingbo_add_test(testcliimport testcliimport.cpp LIBS Qt5::Sql)
add_dependencies(testcliimport lingbo-cli)
