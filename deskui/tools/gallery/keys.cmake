gallery_add_page(NAME keys SOURCES KeysPage.cpp)
