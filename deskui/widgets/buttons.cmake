# Buttons, icons, spin button, switch, slider, soft DSS key and title bar.
target_sources(deskwidgets PRIVATE
  WidgetParts.cpp
  FeatureLayers.cpp
  SpinButton.cpp
  Button.cpp
  IconButton.cpp
  IconButtonPlainBg.cpp
  FeatureIcon.cpp
  MenuBarIcon.cpp
  FeatureIconType1.cpp
  OptionButton.cpp
  Switch.cpp
  Slider.cpp
  SoftDsskeyButton.cpp
  TitleBar.cpp
)
target_link_libraries(deskwidgets PUBLIC deskhelpers)

phone_add_test(NAME deskwidgets_buttons_tests
  SOURCES
    tests/ClickTableTest.cpp
    tests/ButtonsTest.cpp
    tests/IconsTest.cpp
    tests/KeysTest.cpp
    tests/TestKitTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)

# Feature captions and bar texts in every language, against the catalogues.
phone_add_test(NAME deskwidgets_caption_tests
  SOURCES tests/FeatureCaptionTest.cpp tests/BarTextTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)
add_dependencies(deskwidgets_caption_tests deskmodels)
target_compile_definitions(deskwidgets_caption_tests PRIVATE CATALOGUE_DIR="${CMAKE_BINARY_DIR}/deskui/models"
  TS_DIR="${CMAKE_SOURCE_DIR}/deskui/models/translations" SOURCE_DIR="${CMAKE_SOURCE_DIR}/deskui")
