# The QML screens, compiled in as resources under /qml/TK420_Production/,
# with their pictures painted by the widget picture generator.
set(FACTORY_QML_FILES
  main.qml ModuleEnum.js Function.js
  KeyLed.qml KeyDetection.qml BackLight.qml LCDModule.qml SpeechControl.qml Ethernet.qml USBConn.qml
  OtherTest.qml ReportGenerate.qml
  elements/ModuleButton.qml elements/Dialog.qml elements/LEDFailButton.qml elements/EditBox.qml
  elements/Header.qml elements/Footer.qml
)
list(TRANSFORM FACTORY_QML_FILES PREPEND qml/TK420_Production/)
# The screens and pictures as a library, so tests load them too.
add_library(factoryqml STATIC qml/QmlResources.cpp)
target_link_libraries(factoryqml PUBLIC Qt6::Core)
qt_add_resources(factoryqml factoryqml
  PREFIX /qml/TK420_Production
  BASE qml/TK420_Production
  FILES ${FACTORY_QML_FILES})

foreach(var PICTURE_ICON_FONT PICTURE_ICON_NAMES PICTURE_TEXT_FONT)
  get_directory_property(${var} DIRECTORY ${CMAKE_SOURCE_DIR}/deskui/widgets DEFINITION ${var})
endforeach()
set(factorypics ${CMAKE_CURRENT_BINARY_DIR}/pictures)
add_custom_command(
  OUTPUT ${factorypics}/qrc_factorypictures.cpp
  COMMAND ${CMAKE_COMMAND} -E env ${PHONE_QT_TOOL_ENV}
          $<TARGET_FILE:picgen> ${factorypics} ${PICTURE_ICON_FONT} ${PICTURE_ICON_NAMES} ${PICTURE_TEXT_FONT} factory
  COMMAND Qt6::rcc --name factorypictures -o ${factorypics}/qrc_factorypictures.cpp ${factorypics}/pictures.qrc
  DEPENDS picgen ${PICTURE_ICON_FONT} ${PICTURE_ICON_NAMES}
  COMMENT "Painting the factory test pictures"
  VERBATIM)
set_source_files_properties(${factorypics}/qrc_factorypictures.cpp PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON)
add_library(factorypictures OBJECT ${factorypics}/qrc_factorypictures.cpp)
target_link_libraries(factorypictures PRIVATE Qt6::Core)
target_sources(factoryqml INTERFACE $<TARGET_OBJECTS:factorypictures>)
target_link_libraries(factorytest PRIVATE factoryqml)

phone_add_test(NAME factoryqml_tests
  SOURCES tests/StationKit.cpp tests/ScreensTest.cpp
  LIBS factoryctl factoryqml simboardproc simdsp qtinput guitestkit Qt6::Test Qt6::Quick
  LABELS integration)
add_dependencies(factoryqml_tests simboard dspdrv keypad leddev dacdev)
