# Shared target helpers.
#
#   mirl_core    Qt Core + Qt Sql only: data access, schema, postings, reports queries.
#   mirl_render  + Qt Gui: print templates rendered with QPainter (PDF headless).
#   mirl_ui      + Widgets, PrintSupport, Charts: every window and dialog.
#   mirl         the program.

set(MIRL_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Compiler warnings, for the program, the tests and the benchmarks alike: every
# target below the top directory takes them. ./test configures with
# MIRL_WERROR=ON so that a new warning stops the suite; ./run and a user's own
# build leave it off, so that a newer compiler's new warnings cannot stop the
# program from building.
option(MIRL_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(MIRL_WERROR)
  add_compile_options(-Werror)
endif()

# Qt defines QT_TESTCASE_BUILDDIR/SOURCEDIR per directory (for QFINDTESTDATA,
# which the tests do not use); GCC refuses a precompiled header built under
# other values, so test targets and their shared headers go without them.
# Test code is optimized with -Og: it spends its time waiting for the
# libraries and the database, and -O2 made its compilation half again longer.
# A test's moc output is included by its own source, which leaves the
# target's moc collection nearly empty: loading the headers there would cost
# more than compiling it without them.
function(mirl_test_flags target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR
                         $<$<NOT:$<CONFIG:Debug>>:-Og>)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(mirl_core_guard target)
  target_compile_options(${target} PRIVATE -include ${MIRL_ROOT}/cmake/core_guard.h)
endfunction()

# Libraries and tests compile in batches of files (unity build): a batch reads
# the shared headers once. Batches of eight library files or four test files
# keep the rebuild after a change to one file short. The files of a batch are
# one unit: names that two sources define in an anonymous namespace, or bring
# in with `using namespace`, clash once the two meet in a batch. In a batch a
# source is no longer the main file, so GCC warns of a class whose members
# (lambdas included) hold a type of the anonymous namespace: put such a test
# class in that namespace with its helpers. Configure with
# -DMIRL_UNITY_BATCH=0 (each target one unit) to see every such clash at once,
# or with -DMIRL_UNITY_BUILD=OFF to compile file by file.
option(MIRL_UNITY_BUILD "Compile libraries and tests in batches of files" ON)
set(MIRL_UNITY_BATCH "" CACHE STRING "Files a batch for every target (empty: 8 a library, 4 a test folder; 0: all)")
function(mirl_unity target size)
  if(MIRL_UNITY_BUILD)
    if(NOT MIRL_UNITY_BATCH STREQUAL "")
      set(size ${MIRL_UNITY_BATCH})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()

# Every name clash at once, whatever the batches: with MIRL_UNITY_CHECK (which
# ./test sets) each library is compiled once more as one unit of all its
# sources, without optimization and not linked. A new file that reshuffles the
# batches cannot hide a clash behind them; ninja compiles the unit again only
# when one of the library's sources or headers changed.
option(MIRL_UNITY_CHECK "Also compile each library as one unit, to show every name clash" OFF)
function(mirl_unity_check target)
  if(NOT MIRL_UNITY_CHECK OR NOT MIRL_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  add_library(${target}_oneunit OBJECT ${sources})
  foreach(p INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(v ${target} ${p})
    if(v)
      set_property(TARGET ${target}_oneunit PROPERTY ${p} "${v}")
    endif()
  endforeach()
  # Library sources include no moc output (that is the target's own unit).
  # Only the front end runs (syntax-only.sh): a clash is a front-end error.
  set_target_properties(${target}_oneunit PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0 AUTOMOC OFF
                        CXX_COMPILER_LAUNCHER ${MIRL_ROOT}/cmake/syntax-only.sh)
endfunction()

# moc through cmake/moc-own-includes.in, for every target that runs it (called
# once at the end of the top directory, when all targets exist).
get_target_property(MIRL_REAL_MOC Qt6::moc LOCATION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-own-includes.in ${CMAKE_BINARY_DIR}/moc-own-includes
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
               WORLD_READ WORLD_EXECUTE)
function(mirl_moc_own_includes dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-own-includes)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    mirl_moc_own_includes(${d})
  endforeach()
endfunction()

# mirl_add_test(name SOURCES name.cpp ... [DB] [UI] [RENDER] [XCB] [LONG] [LIBS ...] [INCLUDES ...])
# The tests of one folder are linked into one program, tests_<folder>, so that
# the libraries are linked once per folder (support/TestMain.h); CTest still
# runs each test on its own, as `tests_<folder> name`. A folder's core, window
# and render tests are compiled apart (object libraries) with their own flags.
# DB tests are registered twice: once on SQLite and once on the PostgreSQL
# server that ./test starts (MIRL_TEST_PG* in the environment). LONG marks a
# test of many seconds: CTest starts it among the first, not last, where it
# would run on alone while the other cores idle. XCB window tests (with UI)
# run on a real X server, a private Xvfb that scripts/xvfb-test.sh starts for
# each of them, instead of the offscreen platform.
function(mirl_add_test name)
  cmake_parse_arguments(T "DB;UI;RENDER;XCB;LONG" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  list(GET T_SOURCES 0 main_source)
  get_filename_component(main_source ${main_source} ABSOLUTE)
  get_filename_component(main_name ${main_source} NAME_WE)
  if(NOT main_name STREQUAL name)
    message(FATAL_ERROR "test ${name}: its first source must be ${name}.cpp, the name the program finds it by")
  endif()
  file(STRINGS ${main_source} lone_main REGEX "^QTEST_[A-Z_]*MAIN")
  if(lone_main)
    message(FATAL_ERROR "${main_source}: end with MIRL_TEST_MAIN(Class) or MIRL_TEST_GUILESS_MAIN(Class) "
                        "from support/TestMain.h instead of ${lone_main}")
  endif()

  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(program tests_${folder})
  if(T_UI)
    set(objects ${program}_ui)
  elseif(T_RENDER)
    set(objects ${program}_render)
  else()
    set(objects ${program}_core)
  endif()
  if(NOT TARGET ${program})
    add_executable(${program})
    set_target_properties(${program} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${program} PRIVATE mirl_testmain)
  endif()
  if(NOT TARGET ${objects})
    add_library(${objects} OBJECT)
    mirl_test_flags(${objects})
    mirl_unity(${objects} 4)
    target_link_libraries(${objects} PUBLIC mirl_testsupport Qt6::Test)
    if(T_UI)
      target_link_libraries(${objects} PUBLIC mirl_ui mirl_testsupport_ui)
      target_precompile_headers(${objects} REUSE_FROM mirl_testsupport_ui)
    elseif(T_RENDER)
      target_link_libraries(${objects} PUBLIC mirl_render)
    else()
      mirl_core_guard(${objects})
      target_precompile_headers(${objects} REUSE_FROM mirl_testsupport)
    endif()
    target_link_libraries(${program} PRIVATE ${objects})
  endif()
  target_sources(${objects} PRIVATE ${T_SOURCES})
  target_link_libraries(${objects} PUBLIC ${T_LIBS})
  target_include_directories(${objects} PRIVATE ${T_INCLUDES})

  set(env "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;MIRL_TEST_SHARE=${MIRL_ROOT}/share")
  set(run ${program} ${name})
  if(T_XCB)
    set(env "QT_QPA_PLATFORM=xcb;LANG=C.UTF-8;MIRL_TEST_SHARE=${MIRL_ROOT}/share")
    set(run ${MIRL_ROOT}/scripts/xvfb-test.sh $<TARGET_FILE:${program}> ${name})
  endif()
  if(T_DB)
    add_test(NAME ${name}_sqlite COMMAND ${run})
    set_tests_properties(${name}_sqlite PROPERTIES ENVIRONMENT "${env};MIRL_TEST_ENGINE=sqlite" LABELS "db;sqlite" TIMEOUT 600)
    add_test(NAME ${name}_pg COMMAND ${run})
    set_tests_properties(${name}_pg PROPERTIES ENVIRONMENT "${env};MIRL_TEST_ENGINE=postgres" LABELS "db;postgres" TIMEOUT 600)
    set(tests ${name}_sqlite ${name}_pg)
  else()
    add_test(NAME ${name} COMMAND ${run})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    set(tests ${name})
  endif()
  # CTest starts the costliest first; after a run it goes by measured times.
  if(T_LONG)
    set_tests_properties(${tests} PROPERTIES COST 100)
  endif()
endfunction()
