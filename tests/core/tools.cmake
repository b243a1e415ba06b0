# Article and code-table tools.
foreach(t testshuffle testfrequency testtablestats testconverter)
  lingbo_add_test(${t} ${t}.cpp)
endforeach()
