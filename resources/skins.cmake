# The seven skins (generated from one template) and the toolkit's Chinese
# translation, compiled into the desktop program as ":/image/...".
set(LINGBO_SKINS_DIR ${CMAKE_CURRENT_BINARY_DIR}/skins)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/scripts/gen_skins.py
             ${CMAKE_CURRENT_SOURCE_DIR}/skins/template.qss)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gen_skins.py
          ${CMAKE_CURRENT_SOURCE_DIR}/skins/template.qss ${LINGBO_SKINS_DIR}/image
  RESULT_VARIABLE _skins_result)
if(NOT _skins_result EQUAL 0)
  message(FATAL_ERROR "generating the skins failed")
endif()

# qt_zh_CN.qm holds no texts: it names qtbase_zh_CN.qm and three more catalogues
# as dependencies, and the load fails unless every one of them is found beside it.
set(_qt_translations "")
get_target_property(_qmake Qt5::qmake IMPORTED_LOCATION)
if(_qmake)
  execute_process(COMMAND ${_qmake} -query QT_INSTALL_TRANSLATIONS
                  OUTPUT_VARIABLE _qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT _qt_translations OR NOT EXISTS ${_qt_translations}/qtbase_zh_CN.qm)
  set(_qt_translations /usr/share/qt5/translations)
endif()
set(_skin_qm_entries "")
foreach(_qm qt_zh_CN.qm qtbase_zh_CN.qm qtscript_zh_CN.qm qtmultimedia_zh_CN.qm
            qtxmlpatterns_zh_CN.qm)
  if(EXISTS ${_qt_translations}/${_qm})
    configure_file(${_qt_translations}/${_qm} ${LINGBO_SKINS_DIR}/image/${_qm} COPYONLY)
    string(APPEND _skin_qm_entries "    <file>image/${_qm}</file>\n")
  else()
    message(WARNING "${_qm} not found (package qttranslations5-l10n); menus stay English")
  endif()
endforeach()

set(_skin_css_entries "")
foreach(_skin white silvery black brown dev blue gray)
  string(APPEND _skin_css_entries "    <file>image/${_skin}.css</file>\n")
endforeach()
file(WRITE ${LINGBO_SKINS_DIR}/skins.qrc.new
"<RCC>
  <qresource prefix=\"/\">
${_skin_css_entries}${_skin_qm_entries}  </qresource>
</RCC>
")
# Rewritten only when it changes, so the resource is not recompiled at every configure.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${LINGBO_SKINS_DIR}/skins.qrc.new ${LINGBO_SKINS_DIR}/skins.qrc)
set(LINGBO_SKINS_QRC ${LINGBO_SKINS_DIR}/skins.qrc CACHE INTERNAL "skins and translation")
