# Feature-menu model: main menu from the class of service, feature states,
# notification icons, LEDs and the home arrangement file.
add_library(deskappmenu STATIC AppMenu.cpp)
target_include_directories(deskappmenu PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskappmenu PUBLIC deskcore cfgstore phonecommon phonesys Qt6::Core)

phone_add_test(NAME deskappmenu_tests
  SOURCES tests/AppMenuTest.cpp
  LIBS deskappmenu guitestkit
  LABELS gui)
