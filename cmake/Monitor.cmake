# Each subsystem folder under src/ is one static library, monitor_<name>, built from every
# source in it and its sub-folders, so adding a unit needs no edit here.
function(monitor_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(monitor_${name} STATIC ${sources})
    target_include_directories(monitor_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(monitor_${name} PUBLIC ${ARGN})
    set_target_properties(monitor_${name} PROPERTIES AUTOMOC ON)
  else()
    add_library(monitor_${name} INTERFACE)
    target_include_directories(monitor_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(monitor_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# tests/<name>/**/*_test.cpp form one test program per subsystem; files named *_threads_test.cpp
# form a second one labelled "threading", the only tests the ThreadSanitizer build runs, and
# files named *_printer_test.cpp a third one labelled "printer" that prints to real queues.
# tests/support/ holds helpers shared by every test program.
function(monitor_tests name)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  set(threads ${all})
  list(FILTER threads INCLUDE REGEX "_threads_test\\.cpp$")
  set(printer ${all})
  list(FILTER printer INCLUDE REGEX "_printer_test\\.cpp$")
  set(plain ${all})
  list(FILTER plain EXCLUDE REGEX "_(threads|printer)_test\\.cpp$")
  if(plain AND NOT MONITOR_THREAD_TESTS_ONLY)
    monitor_test_program(test_${name} "unit" ${plain} ${support})
  endif()
  if(printer AND NOT MONITOR_THREAD_TESTS_ONLY)
    monitor_test_program(test_${name}_printer "printer" ${printer} ${support})
  endif()
  if(threads)
    monitor_test_program(test_${name}_threads "threading" ${threads} ${support})
  endif()
endfunction()

function(monitor_test_program target label)
  add_executable(${target} ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE monitor_ui GTest::gmock GTest::gtest_main Qt6::Test)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${target} PRIVATE MONITOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               MONITOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The printer tests share the real queues of scripts/test-printers, whose output folder
  # they find in PELIDROM_TEST_PRINT_OUT; one at a time, so that their jobs do not mix.
  set(serial FALSE)
  if(label STREQUAL "printer")
    set(serial TRUE)
  endif()
  gtest_discover_tests(${target} PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       RUN_SERIAL ${serial} DISCOVERY_TIMEOUT 60)
endfunction()

# tests/ui/endtoend/<source>: the built program in a real window on an X server of its own
# (xvfb-run), driven as a user drives it; further arguments are targets the test runs besides,
# and SCREEN <width>x<height> sets the size of the server's screen (1280x1024 unless given).
function(monitor_window_test name target source)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "SCREEN" "")
  if(NOT arg_SCREEN)
    set(arg_SCREEN 1280x1024)
  endif()
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/ui/endtoend/${source})
  target_link_libraries(${target} PRIVATE Qt6::Gui GTest::gtest)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE MONITOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               MONITOR_BINARY_DIR="${PROJECT_BINARY_DIR}"
                                               MONITOR_SANITIZE="${MONITOR_SANITIZE}")
  add_dependencies(${target} pelidrom ${arg_UNPARSED_ARGUMENTS})
  add_test(NAME ${name}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 ${arg_SCREEN}x24" $<TARGET_FILE:${target}>
                   $<TARGET_FILE:pelidrom> ${PROJECT_BINARY_DIR}/test-artefacts)
  set_tests_properties(${name} PROPERTIES LABELS "window" TIMEOUT 300)
endfunction()

# bench/*.cpp: one Google Benchmark program each; never part of the test run.
function(monitor_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(source IN LISTS benches)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(bench_${stem} ${source})
    target_link_libraries(bench_${stem} PRIVATE monitor_ui benchmark::benchmark)
    target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  endforeach()
endfunction()
