# GUI application model: configuration-model base, registry, controller
# and the debug settings model.

add_library(deskmodel STATIC
  BaseConfig.cpp
  AppModel.cpp
  AppController.cpp
  AppControllerMsg.cpp
  DebugCnfg.cpp
)
target_include_directories(deskmodel PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskmodel PUBLIC deskcore deskhelpers deskkit phonecommon Qt6::Core Qt6::Gui Qt6::Qml)

phone_add_test(NAME deskmodel_tests
  SOURCES
    tests/TestModels.h
    tests/TestModels.cpp
    tests/ModelFixture.cpp
    tests/BaseConfigTest.cpp
    tests/AppModelTest.cpp
    tests/AppControllerTest.cpp
    tests/DebugCnfgTest.cpp
  LIBS deskmodel
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)

phone_add_test(NAME deskmodel_peer_tests
  SOURCES
    tests/TestModels.h
    tests/TestModels.cpp
    tests/ModelFixture.cpp
    tests/DebugCnfgPeerTest.cpp
  LIBS deskmodel
  LABELS integration)
target_compile_definitions(deskmodel_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")
