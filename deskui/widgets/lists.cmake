# Option lists: combo-box list model, drop-down list, pop-over list, call
# list model and view.
target_sources(deskwidgets PRIVATE
  ListTouch.cpp
  ComboBoxListModel.cpp
  ComboBoxListDelegate.cpp
  ComboBoxList.cpp
  PopOverList.cpp
  CallScreenListModel.cpp
  CallListView.cpp
)

phone_add_test(NAME deskwidgets_lists_tests
  SOURCES
    tests/ListModelsTest.cpp
    tests/ComboBoxListTest.cpp
    tests/PopOverListTest.cpp
    tests/CallListViewTest.cpp
  LIBS deskwidgets guitestkit Qt6::Test
  LABELS gui)
