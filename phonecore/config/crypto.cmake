# Password codec and AES Crypt file encryption (library cfgcrypto).
find_package(OpenSSL REQUIRED)
add_library(cfgcrypto STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PswdCodec.cpp)
target_include_directories(cfgcrypto PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(cfgcrypto PUBLIC phonesys PRIVATE OpenSSL::Crypto)

phone_add_test(NAME cfgcrypto_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PswdCodecTest.cpp
  LIBS cfgcrypto)
