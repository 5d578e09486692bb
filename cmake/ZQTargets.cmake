# Common settings of every ZQConfig target.

set(ZQ_WARNINGS -Wall -Wextra -Wno-unused-parameter -Woverloaded-virtual -Wsuggest-override -Werror)

function(zq_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZQ_WARNINGS})
  if(ZQ_SANITIZE)
    # The instrumentation makes GCC 12 see uninitialised values inside the
    # standard library (<regex>, std::function) where there are none: the
    # warning stays on and is shown, but only the plain build fails on it.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -Wno-error=maybe-uninitialized)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zq_library(name SOURCES ... DEPS ... [ROOT folder]): a static library whose
# headers are included by folder, e.g. #include "core/ZQError.h". Its include
# root is the folder of its CMakeLists.txt (or ROOT, relative to the top): the
# files under it may include headers of that root and of the roots of the
# libraries it depends on, DEPS and PRIVATE_DEPS, directly or through them.
# The CTest "layers" checks this on every include line (cmake/ZQCheckLayers.cmake).
function(zq_library name)
  cmake_parse_arguments(ARG "" "ROOT" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zq_target_defaults(${name})
  if(ARG_ROOT)
    set(root ${ARG_ROOT})
  else()
    file(RELATIVE_PATH root ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(zq_deps)
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(dep MATCHES "^zq_")
      list(APPEND zq_deps ${dep})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES ZQ_INCLUDE_ROOT "${root}" ZQ_LAYER_DEPS "${zq_deps}")
  set_property(GLOBAL APPEND PROPERTY ZQ_LIBRARIES ${name})
endfunction()

# The include roots a library may include: its own and, transitively, those of
# its dependencies.
function(zq_allowed_roots name out)
  set(result)
  set(todo ${name})
  set(seen)
  while(todo)
    list(POP_FRONT todo lib)
    if(TARGET ${lib})
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        set(lib ${aliased})
      endif()
    endif()
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(root ${lib} ZQ_INCLUDE_ROOT)
    if(root)
      list(APPEND result ${root})
      get_target_property(deps ${lib} ZQ_LAYER_DEPS)
      if(deps)
        list(APPEND todo ${deps})
      endif()
    endif()
  endwhile()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes the layer table of the libraries outside tests/ to `file`: one line
# per include root, "root: allowed roots" (resources/, the string table, is
# below everything), and registers the CTest "layers" that checks every
# include line of those roots against it.
function(zq_add_layer_check file)
  get_property(libraries GLOBAL PROPERTY ZQ_LIBRARIES)
  set(roots)
  foreach(lib IN LISTS libraries)
    get_target_property(root ${lib} ZQ_INCLUDE_ROOT)
    if(NOT root MATCHES "^tests/")
      list(APPEND roots ${root})
      zq_allowed_roots(${lib} allowed)
      list(APPEND zq_allowed_${root} resources ${allowed})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES roots)
  set(text "resources:resources\n")
  foreach(root IN LISTS roots)
    list(REMOVE_DUPLICATES zq_allowed_${root})
    list(JOIN zq_allowed_${root} " " allowed)
    string(APPEND text "${root}:${allowed}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
  add_test(NAME layers
    COMMAND ${CMAKE_COMMAND} -DZQ_LAYERS=${file} -DZQ_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZQCheckLayers.cmake)
  set_tests_properties(layers PROPERTIES LABELS layers)
  # The check itself, on a small tree where a low layer includes a high one.
  add_test(NAME layers.refuses_upward_include
    COMMAND ${CMAKE_COMMAND} -DZQ_LAYERS=${PROJECT_SOURCE_DIR}/tests/layers/fixture/layers.txt
            -DZQ_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests/layers/fixture -P ${PROJECT_SOURCE_DIR}/cmake/ZQCheckLayers.cmake)
  set_tests_properties(layers.refuses_upward_include PROPERTIES LABELS layers
    PASS_REGULAR_EXPRESSION "low/A.h includes high/B.h: low may not include high")
endfunction()

# zq_test(name SOURCES ... DEPS ... [LABELS ...] [GUI] [DEATH_TESTS suite ...]): a
# GoogleTest binary registered with CTest. GUI tests carry the label "gui" and
# run under xvfb-run. The tests of the suites named by DEATH_TESTS end their
# process on purpose in the middle of its work; they carry the label "death" as
# well, so that the sanitizer run can check them without leak checking.
function(zq_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS;LABELS;DEATH_TESTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zq_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  zq_target_defaults(${name})
  set(labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND labels gui)
    # The GUI test environment watches the toolkit's GLib log.
    if(NOT TARGET PkgConfig::ZQ_GLIB)
      find_package(PkgConfig REQUIRED)
      pkg_check_modules(ZQ_GLIB REQUIRED IMPORTED_TARGET GLOBAL glib-2.0)
    endif()
    target_link_libraries(${name} PRIVATE PkgConfig::ZQ_GLIB)
  endif()
  # Cases of parameterised tests go by the names their suites give them, not
  # by a print of their parameter.
  set(discover WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  if(ARG_DEATH_TESTS)
    list(TRANSFORM ARG_DEATH_TESTS APPEND ".*")
    list(JOIN ARG_DEATH_TESTS ":" death)
    gtest_discover_tests(${name} ${discover} TEST_FILTER "-${death}" PROPERTIES LABELS "${labels}")
    gtest_discover_tests(${name} ${discover} TEST_FILTER "${death}" TEST_LIST ${name}_death_tests)
    # The discovery passes a list of labels on split; CTest reads this file
    # after the discovered tests and gives them all their labels.
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_death_labels.cmake)
    file(WRITE ${file} "if(${name}_death_tests)\n"
                       "  set_tests_properties(\${${name}_death_tests} PROPERTIES LABELS \"${labels};death\")\n"
                       "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  else()
    gtest_discover_tests(${name} ${discover} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# zq_wx_pch(target): every target that uses wx shares one precompiled header
# of the toolkit's headers (each copy is some 170 MB, too much for a small
# disk). The wx libraries are linked only into executables, so they are
# compiled position independent for an executable, as the tests are, and the
# one header fits them all.
function(zq_wx_pch target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIE)
  endif()
  if(target STREQUAL "zq_uiwx")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/ui/wx/ZQWxPch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM zq_uiwx)
  endif()
endfunction()
