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

# The tests' headers (GoogleTest, GoogleMock, the standard library, and for
# the window tests Qt Widgets and QTest), precompiled once for each kind.
# A precompiled header serves only compilations of the same settings. Each
# kind is carried by a small program of its own, whose header the test
# programs of that kind reuse. Qt asks for -fPIC in everything that uses it,
# directly or through one of our libraries, so every test takes it. QTest
# defines each program's own folders as macros its header reads (for
# QFINDTESTDATA, which no test uses): they are undefined, so that one header
# serves every window test.
# Measured per source: the header saves a tenth or more of a Debug
# compilation, where reading headers is much of the work, and nothing at
# -O3, where the optimiser's is; scripts/test turns it on for the Debug build
# only.
option(GEARSUITE_PRECOMPILED_HEADERS "Precompile the headers the test programs share" OFF)

# gearsuite_share_test_headers(<test program> QT|PLAIN)
function(gearsuite_share_test_headers target kind)
  if(NOT GEARSUITE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(options -fPIC)
  # GCC 12 at -O3 then sees the standard library's inlined string copies
  # (a literal assigned to a std::string, a string moved into a vector) as
  # reads or writes past their object: false alarms of the compiler's, reported in
  # its own headers, not faults of the tests, which the sanitizers run.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options -Wno-stringop-overflow -Wno-array-bounds $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overread>)
  endif()
  set(headers ${PROJECT_SOURCE_DIR}/cmake/precompiled/TestHeaders.h)
  set(libraries GTest::gmock GTest::gtest)
  if(kind STREQUAL "QT")
    set(host gearsuite_test_headers_qt)
    list(APPEND options -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    list(APPEND headers ${PROJECT_SOURCE_DIR}/cmake/precompiled/QtTestHeaders.h)
    list(APPEND libraries Qt6::Widgets Qt6::PrintSupport Qt6::Test)
  else()
    set(host gearsuite_test_headers_plain)
  endif()
  if(NOT TARGET ${host})
    add_executable(${host} ${PROJECT_SOURCE_DIR}/cmake/precompiled/HostMain.cpp)
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_compile_options(${host} PRIVATE ${options})
    target_link_libraries(${host} PRIVATE ${libraries})
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE ${options})
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# In a unity build every test source is an included file, and GCC then warns
# of each TEST_F whose fixture sits in an anonymous namespace, a warning meant
# for headers only.
function(gearsuite_unity_test_options target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endfunction()

# gearsuite_compile_alone(<source>...): keeps each source, named from the
# calling folder, out of the unity batches, for the target that the nearest
# folder with a CMakeLists.txt makes of it.
function(gearsuite_compile_alone)
  if(NOT GEARSUITE_UNITY_BUILD)
    return()
  endif()
  foreach(source IN LISTS ARGN)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    get_filename_component(folder ${path} DIRECTORY)
    while(NOT EXISTS ${folder}/CMakeLists.txt)
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    set_source_files_properties(${path} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
