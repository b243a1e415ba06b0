# Resources of the desktop program. The skins, icon font and translation come
# with the main window; the dialog pictures with the dialogs.
include(${CMAKE_CURRENT_SOURCE_DIR}/skins.cmake)
include(${CMAKE_CURRENT_SOURCE_DIR}/pictures.cmake)
