gallery_add_page(NAME buttons SOURCES ButtonsPage.cpp)
