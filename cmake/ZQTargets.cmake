# Common settings of every ZQConfig target.

set(ZQ_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(zq_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZQ_WARNINGS})
  if(ZQ_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zq_library(name SOURCES ... DEPS ...): a static library whose headers are
# included by folder, e.g. #include "core/ZQError.h".
function(zq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zq_target_defaults(${name})
endfunction()

# zq_test(name SOURCES ... DEPS ... [LABELS ...] [GUI]): a GoogleTest binary
# registered with CTest. GUI tests carry the label "gui" and run under xvfb-run.
function(zq_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zq_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  zq_target_defaults(${name})
  set(labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND labels gui)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
endfunction()
