gallery_add_page(NAME icons SOURCES IconsPage.cpp)
