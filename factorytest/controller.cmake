# The test station's controller (hardware work, results, report) and the
# program with its viewer.
add_library(factoryctl STATIC AppController.cpp Report.cpp KernelDate.cpp QmlApplicationViewer.cpp)
target_include_directories(factoryctl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(factoryctl PUBLIC medialib_factory devio phonesys Qt6::Core Qt6::Gui Qt6::Quick)

add_executable(factorytest main.cpp)
target_link_libraries(factorytest PRIVATE factoryctl deskbase qtinput Qt6::Qml Qt6::Quick)
phone_add_script_test(NAME factorytest_early_screenshot
  COMMAND ${CMAKE_SOURCE_DIR}/platform/qtinput/tests/early_screenshot.sh $<TARGET_FILE:factorytest> factorytest
    ${CMAKE_SOURCE_DIR}
  LABELS integration TIMEOUT 240)

phone_add_test(NAME factoryctl_tests
  SOURCES tests/StationKit.cpp tests/ControllerTest.cpp tests/ReportTest.cpp tests/SpeechTest.cpp tests/ViewerTest.cpp
    ${CMAKE_SOURCE_DIR}/phonecore/medialib/tests/VoiceKit.cpp ${CMAKE_SOURCE_DIR}/phonecore/medialib/tests/MediaTestKit.cpp
  LIBS factoryctl simboardproc simdsp Qt6::Test
  LABELS integration)
target_include_directories(factoryctl_tests PRIVATE ${CMAKE_SOURCE_DIR}/phonecore/medialib/tests)
# The tool seam's clock, which a case holds still (ControllerTest.cpp).
target_link_options(factoryctl_tests PRIVATE -Wl,--wrap=clock_gettime)
target_compile_definitions(factoryctl_tests PRIVATE FACTORY_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/golden")
add_dependencies(factoryctl_tests simboard dspdrv keypad leddev dacdev)

# Media tick figures (run by bench/factorytest_tick.sh; not a test).
add_executable(factorytest_tick_bench bench/TickBench.cpp)
target_link_libraries(factorytest_tick_bench PRIVATE factoryctl simboardproc simdsp)
add_dependencies(factorytest_tick_bench simboard dspdrv keypad leddev dacdev)
