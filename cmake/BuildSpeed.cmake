# Build time. Most of a build goes on reading the Qt and GoogleTest headers
# again for every source and on linking the many test programs.

# lld links in about half the time of the default linker, which counts over
# the many test programs; scripts/install-deps.sh installs it.
option(GEARSUITE_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(GEARSUITE_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld GEARSUITE_HAVE_LLD)
  if(GEARSUITE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The tests' headers (GoogleTest, GoogleMock, Qt Widgets and QTest, the
# standard library), precompiled once for all the test programs of a kind.
# A precompiled header serves only compilations of the same settings, so each
# kind has a small program of its own to carry it, built as the tests are.
# Qt asks for -fPIC in everything that uses it, directly or through one of our
# libraries; every test program takes it, so that one header serves them all.
# Off until a whole build of both kinds has been run with it.
option(GEARSUITE_PRECOMPILED_HEADERS "Precompile the headers the test programs share" OFF)

# gearsuite_share_test_headers(<test program> QT|PLAIN)
function(gearsuite_share_test_headers target kind)
  if(NOT GEARSUITE_PRECOMPILED_HEADERS)
    return()
  endif()
  string(TOLOWER "gearsuite_test_headers_${kind}" host)
  if(NOT TARGET ${host})
    add_executable(${host} ${PROJECT_SOURCE_DIR}/cmake/precompiled/HostMain.cpp)
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_compile_options(${host} PRIVATE -fPIC)
    target_link_libraries(${host} PRIVATE GTest::gmock GTest::gtest)
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/TestHeaders.h)
    if(kind STREQUAL "QT")
      target_link_libraries(${host} PRIVATE Qt6::Widgets Qt6::Test)
      target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/QtTestHeaders.h)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fPIC)
  # With -fPIC, GCC 12 at -O3 warns of a memcpy "exceeding the maximum object
  # size" inside std::string's own assignment of a literal, a false alarm of
  # the compiler's, not a fault of the tests.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# In a unity build every test source is an included file, and GCC then warns
# of each TEST_F whose fixture sits in an anonymous namespace, a warning meant
# for headers only.
function(gearsuite_unity_test_options target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endfunction()
