# GUI application core: shared constants and log functions, file access,
# debug log, UI state record, daemon link.

add_library(deskbase STATIC
  FeatureKinds.cpp
  UiConstants.cpp
)
target_include_directories(deskbase PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskbase PUBLIC Qt6::Core Qt6::Gui phonesys)

phone_add_test(NAME deskbase_tests
  SOURCES tests/UiConstantsTest.cpp
  LIBS deskbase
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)

add_library(deskcore STATIC
  AppView.cpp
  CommMgr.cpp
  Debug.cpp
  FileHandler.cpp
  UiStateInfo.cpp
)
target_include_directories(deskcore PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(deskcore PUBLIC deskbase phonecommon phonesys Qt6::Core Qt6::Qml)

phone_add_test(NAME deskcore_tests
  SOURCES tests/CommMgrTest.cpp tests/UiStateInfoTest.cpp tests/FileHandlerTest.cpp tests/DebugTest.cpp
  LIBS deskcore
  LABELS unit
  ENV QT_QPA_PLATFORM=offscreen)

phone_add_test(NAME deskcore_peer_tests
  SOURCES tests/PeerRoundTripTest.cpp
  LIBS deskcore
  LABELS integration)
target_compile_definitions(deskcore_peer_tests PRIVATE
  UIQUEUE_PEER="${CMAKE_SOURCE_DIR}/tests/peers/uiqueue_peer.py")

phone_add_fuzzer(NAME deskcore_frame_fuzz
  SOURCES fuzz/FrameFuzz.cpp
  LIBS deskcore
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
