# Text-entry boxes and the settings fields: edit box, search box, value,
# combo indicator and switch rows, and the parts they share with the rows.
target_sources(deskwidgets PRIVATE
  RowParts.cpp
  KeypadEntry.cpp
  EditBox.cpp
  SearchEditBox.cpp
  FieldValue.cpp
  FieldComboIndicator.cpp
  FieldSwitch.cpp
)

phone_add_test(NAME deskwidgets_fields_tests
  SOURCES
    tests/EditBoxTest.cpp
    tests/FieldsTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)
