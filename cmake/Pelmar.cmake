# Shared helpers for the project's folders.

# pelmar_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest executable and registers its cases with ctest.
function(pelmar_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main pelmar_testsupport)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PELMAR_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # The source folder reaches tests as a compile definition (one ENVIRONMENT entry only survives
  # gtest_discover_tests' list handling).
  target_compile_definitions(${T_NAME} PRIVATE PELMAR_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# pelmar_deliverable(NAME name [TEST] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds a deliverable: the shared library <build>/lib/<name>.so with the entry points
# DllRegisterServer, DllUnregisterServer, DllGetClassObject and DllCanUnloadNow over the classes
# that one of its sources names with PELMAR_DELIVERABLE_CLASSES (platform/registry/deliverable.h).
# Register it with <build>/bin/pelmar_regsvr32; creation by class identifier or programmatic
# identifier then loads it through the registry store. Code of static libraries linked into it is
# its own (symbols hidden): their module state belongs to the deliverable.
# A product deliverable is named by an empty file <build>/deliverables/<name>, which is how
# scripts/new-machine finds what to register on a user's machine; TEST marks one that only tests
# use (it is left out of that list).
function(pelmar_deliverable)
  cmake_parse_arguments(D "TEST" "NAME" "SOURCES;LIBS" ${ARGN})
  if(D_TEST)
    file(REMOVE ${CMAKE_BINARY_DIR}/deliverables/${D_NAME})
  else()
    file(WRITE ${CMAKE_BINARY_DIR}/deliverables/${D_NAME} "")
  endif()
  add_library(${D_NAME} SHARED ${D_SOURCES} ${PROJECT_SOURCE_DIR}/platform/registry/deliverable_entry.cpp)
  set_target_properties(${D_NAME} PROPERTIES PREFIX "")
  target_link_libraries(${D_NAME} PRIVATE ${D_LIBS} pelmar_registry pelmar_automation)
  target_link_options(${D_NAME} PRIVATE "LINKER:--exclude-libs,ALL")
endfunction()

# pelmar_fuzz_target(NAME fuzz_name SOURCES a.cpp LIBS lib1 lib2 CORPUS dir)
# A fuzz target for a parser of outside input: SOURCES define
#   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
# (and optionally LLVMFuzzerInitialize). CORPUS is the seed folder (relative to the calling folder),
# one input per file, holding the inputs that once crashed.
# In the normal (g++, sanitizer) build the target is a replay program: ctest runs it as
# "<name>_replay" over every file of its corpus, so an input that once crashed stays mended. In the
# libFuzzer build (-DPELMAR_FUZZ=ON under clang, made by scripts/fuzz) it is a libFuzzer program
# that scripts/fuzz runs for a chosen time.
function(pelmar_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(PELMAR_FUZZ)
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${F_NAME} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/platform/testsupport/fuzz_replay.cpp)
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME} ${corpus})
  endif()
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  # scripts/fuzz finds every target and its seeds through these files.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets/${F_NAME} "${corpus}\n")
endfunction()

# pelmar_embed_layouts(OUT var NAMESPACE ns HEADER path/to/layout_files.h FILES a.rpt b.rpt)
# compiles the report layouts of the calling folder's layouts/ into a generated source that
# defines `std::string_view <ns>::LayoutFile(std::string_view name)` (empty for an unknown name),
# and sets var to that source. A changed layout configures again.
function(pelmar_embed_layouts)
  cmake_parse_arguments(L "" "OUT;NAMESPACE;HEADER" "FILES" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layout_files.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/layouts)
  set(body "")
  foreach(file IN LISTS L_FILES)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/layouts/${file} content)
    string(APPEND body "      {\"${file}\", R\"PELMARLAYOUT(${content})PELMARLAYOUT\"},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/layouts/${file})
  endforeach()
  file(WRITE ${source}.new
"// Generated from ${folder} by CMake.
#include \"${L_HEADER}\"

#include <utility>

namespace ${L_NAMESPACE} {

std::string_view LayoutFile(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> files[] = {
${body}  };
  for (const auto& [file, text] : files)
    if (file == name) return text;
  return {};
}

}  // namespace ${L_NAMESPACE}
")
  configure_file(${source}.new ${source} COPYONLY)
  set(${L_OUT} ${source} PARENT_SCOPE)
endfunction()
