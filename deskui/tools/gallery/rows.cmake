gallery_add_page(NAME rows SOURCES RowsPage.cpp)
gallery_add_page(NAME rowtypes)
