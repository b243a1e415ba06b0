# The program's version: the project's version, and when built from a git checkout
# what git says about it, in a form dpkg orders correctly:
#   0.34.1                 a release (tag v0.34.1) or no git at all
#   0.34.1+5.gabc1234      five commits after the tag v0.34.1
#   0.34.1+git812.gabc1234 commit 812 of a history without that tag
# and ".dirty" after it for uncommitted changes. Writes OUT_DIR/lingbo_version.h and
# OUT_DIR/version.txt, each only when its text changes, so that nothing is rebuilt
# for an unchanged version.
#   cmake -DSOURCE_DIR=... -DBASE=0.34.1 -DOUT_DIR=... -P version.cmake
set(version "${BASE}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --long
                          --match "v${BASE}"
                  OUTPUT_VARIABLE described RESULT_VARIABLE tagged ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                  OUTPUT_VARIABLE hash RESULT_VARIABLE hashed ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(tagged EQUAL 0 AND described MATCHES "-([0-9]+)-g([0-9a-f]+)$")
    if(NOT CMAKE_MATCH_1 EQUAL 0)
      set(version "${BASE}+${CMAKE_MATCH_1}.g${CMAKE_MATCH_2}")
    endif()
  elseif(hashed EQUAL 0)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-list --count HEAD
                    OUTPUT_VARIABLE count ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(version "${BASE}+git${count}.g${hash}")
  endif()
  if(hashed EQUAL 0)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain
                            --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT changes STREQUAL "")
      set(version "${version}.dirty")
    endif()
  endif()
endif()

function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
write_if_changed("${OUT_DIR}/lingbo_version.h" "#define LINGBO_FULL_VERSION \"${version}\"\n")
write_if_changed("${OUT_DIR}/version.txt" "${version}\n")
