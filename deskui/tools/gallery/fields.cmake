gallery_add_page(NAME fields SOURCES FieldsPage.cpp)
gallery_add_page(NAME search)
