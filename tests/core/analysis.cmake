foreach(t testdetailviews testkeyusage testfingering testotherstats)
  lingbo_add_test(${t} ${t}.cpp)
endforeach()
