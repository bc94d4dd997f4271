# Shared helpers for the project's folders.

# pelmar_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest executable and registers its cases with ctest.
function(pelmar_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main pelmar_testsupport)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PELMAR_BUILD_DIR=${CMAKE_BINARY_DIR};PELMAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
