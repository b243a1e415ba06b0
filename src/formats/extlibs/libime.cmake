# fcitx 5's binary tables are read with libime's own table library.
# Debian's libimetable-dev does not depend on what its CMake config looks for, so
# find those first: a missing one then fails here by name, not deep inside libime's
# config with a message that names none of them.
set(_lingbo_libime_hint "run scripts/install-deps.sh")
find_package(Boost 1.61 QUIET)
if(NOT Boost_FOUND)
  message(FATAL_ERROR "Boost headers (libboost-dev) not found; ${_lingbo_libime_hint}")
endif()
find_package(Fcitx5Utils QUIET)
if(NOT Fcitx5Utils_FOUND)
  message(FATAL_ERROR "Fcitx5Utils (libfcitx5utils-dev) not found; ${_lingbo_libime_hint}")
endif()
find_package(LibIMECore QUIET)
if(NOT LibIMECore_FOUND)
  message(FATAL_ERROR "LibIMECore (libimecore-dev) not found; ${_lingbo_libime_hint}")
endif()
find_package(LibIMETable REQUIRED)
target_link_libraries(lingbo-formats-ext PRIVATE LibIME::Table)
# fcitx's headers name members foreach and emit, which Qt's keyword macros rewrite.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/libimedict.cpp APPEND
  PROPERTY COMPILE_DEFINITIONS QT_NO_KEYWORDS)
unset(_lingbo_libime_hint)
