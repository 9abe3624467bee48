# Password codec and AES Crypt file encryption (library cfgcrypto).
find_package(OpenSSL 3 REQUIRED)
add_library(cfgcrypto STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PswdCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AesCrypt.cpp)
target_include_directories(cfgcrypto PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(cfgcrypto PUBLIC phonesys PRIVATE OpenSSL::Crypto)

phone_add_test(NAME cfgcrypto_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PswdCodecTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/AesCryptTest.cpp
  LIBS cfgcrypto)
target_compile_definitions(cfgcrypto_tests PRIVATE
  AES_REF_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/tests/aescrypt_ref.py")

phone_add_fuzzer(NAME aescrypt_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/AesCryptFuzz.cpp LIBS cfgcrypto
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus)
