gallery_add_page(NAME combolist SOURCES ListsPage.cpp)
gallery_add_page(NAME popover)
