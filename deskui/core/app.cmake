# GUI application core: shared constants and log functions, file access,
# debug log, UI state record, daemon link.

add_library(deskbase STATIC
  UiConstants.cpp
)
target_include_directories(deskbase PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskbase PUBLIC Qt6::Core Qt6::Gui phonesys)

phone_add_test(NAME deskbase_tests
  SOURCES tests/UiConstantsTest.cpp
  LIBS deskbase
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)
