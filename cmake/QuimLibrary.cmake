# quim_library(NAME [SUBDIRS dir...] DEPS ...): one static library per source
# folder, every .cpp in the folder and in the listed subfolders (paths relative
# to the folder; a subfolder that is a library of its own is not listed),
# include root at src/.
function(quim_library name)
  cmake_parse_arguments(Q "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${Q_SUBDIRS})
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
endfunction()

# quim_test(NAME DEPS ...): one test executable per test folder, run through CTest.
function(quim_test name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUIM_FIXTURES="${PROJECT_SOURCE_DIR}/../shared/fixtures"
    QUIM_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests"
    QUIM_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# quim_test_other_face(TEST FILTER): runs the test executable's tests that
# FILTER selects once more, each on its own as every test runs, on a desktop
# whose default face is another one (tests/support/fonts), so that no
# window's geometry depends on the desktop's face.
function(quim_test_other_face name filter)
  gtest_discover_tests(${name} TEST_FILTER ${filter} TEST_SUFFIX .OtherDefaultFace DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
    "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/support/fonts/other-default-face.conf;ASAN_OPTIONS=halt_on_error=1:detect_leaks=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
