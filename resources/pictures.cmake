# Pictures of the windows, drawn at build time by gen/drawpictures.cpp, and the
# Font Awesome icon font of the title bars, compiled into the library lingbo-pictures.
find_package(Qt5 REQUIRED COMPONENTS Gui)

set(LINGBO_FONT_AWESOME /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf
    CACHE FILEPATH "Font Awesome 4 icon font (package fonts-font-awesome)")

add_executable(lingbo-drawpictures ${CMAKE_CURRENT_LIST_DIR}/gen/drawpictures.cpp)
target_link_libraries(lingbo-drawpictures PRIVATE Qt5::Gui)
set_target_properties(lingbo-drawpictures PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

set(_pic_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(_pic_names info question error update close btncheckon btncheckoff
    array_down array_up checkbox_unchecked checkbox_checked radio_normal radio_selected
    add-line_vertical add-line_horizontal sub-line_vertical sub-line_horizontal)
set(_pic_files)
set(_pic_entries "")
foreach(_name IN LISTS _pic_names)
  list(APPEND _pic_files ${_pic_dir}/${_name}.png)
  string(APPEND _pic_entries "    <file>${_name}.png</file>\n")
endforeach()

add_custom_command(
  OUTPUT ${_pic_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:lingbo-drawpictures> ${_pic_dir}
  DEPENDS lingbo-drawpictures
  COMMENT "Drawing the window pictures"
  VERBATIM)

configure_file(${LINGBO_FONT_AWESOME} ${_pic_dir}/fontawesome-webfont.ttf COPYONLY)
file(WRITE ${_pic_dir}/pictures.qrc.in
"<RCC>
  <qresource prefix=\"/image\">
${_pic_entries}    <file>fontawesome-webfont.ttf</file>
  </qresource>
</RCC>
")
configure_file(${_pic_dir}/pictures.qrc.in ${_pic_dir}/pictures.qrc COPYONLY)

add_custom_command(
  OUTPUT ${_pic_dir}/qrc_pictures.cpp
  COMMAND Qt5::rcc --name pictures --output ${_pic_dir}/qrc_pictures.cpp ${_pic_dir}/pictures.qrc
  DEPENDS ${_pic_dir}/pictures.qrc ${_pic_files} ${_pic_dir}/fontawesome-webfont.ttf
  WORKING_DIRECTORY ${_pic_dir}
  VERBATIM)

add_library(lingbo-pictures STATIC ${_pic_dir}/qrc_pictures.cpp)
target_link_libraries(lingbo-pictures PUBLIC Qt5::Core)
set_target_properties(lingbo-pictures PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
