# Importers of Rime dictionaries and ibus-table rows.
foreach(t testrimedict testimportedtable)
  lingbo_add_test(${t} ${t}.cpp)
endforeach()
