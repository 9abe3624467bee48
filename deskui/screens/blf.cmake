# BLF key programming windows: extension/intercom/corporate-directory keys,
# trunk keys with the trunk-name page and external-number keys.
target_sources(deskscreens PRIVATE blf/BlfExtensionIntercom.cpp blf/BlfExtensionIntercom.h blf/BlfExternalNumber.cpp
  blf/BlfExternalNumber.h blf/BlfTrunk.cpp blf/BlfTrunk.h)
target_include_directories(deskscreens PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/blf)

phone_add_test(NAME deskscreens_blf_tests
  SOURCES blf/tests/BlfWindowsTest.cpp blf/tests/BlfTrunkTest.cpp ${CMAKE_SOURCE_DIR}/deskui/app/ModelSetup.cpp
  LIBS deskscreens deskapp deskmodels guitestkit
  LABELS gui)
target_include_directories(deskscreens_blf_tests PRIVATE ${CMAKE_SOURCE_DIR}/deskui/core/tests)
