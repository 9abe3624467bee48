# List rows: the two-line row, the header and text rows, and the further
# row types of the toolkit.
target_sources(deskwidgets PRIVATE
  RowElement14.cpp
  TextRows.cpp
  RowElementType7.h
  RowElementType9.h
  RowElementTypes.cpp
)

phone_add_test(NAME deskwidgets_rows_tests
  SOURCES tests/RowsTest.cpp
  LIBS deskwidgets guitestkit
  LABELS gui)
