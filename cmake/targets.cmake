# The kinds of target in this project.

# The C++ files in and below `folder`, without those of the other operating system.
function(zrbond_find_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "(^|/)posix/")
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt.
function(zrbond_add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# The layers of src/ and the layers that each stands on, as cmake/layers.txt lists them.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt layer_lines REGEX "^[a-z]")
set(zrbond_layers)
foreach(line IN LISTS layer_lines)
  string(REGEX MATCHALL "[a-z_]+" words "${line}")
  list(POP_FRONT words layer)
  list(APPEND zrbond_layers ${layer})
  set(zrbond_layer_${layer} ${words})
endforeach()

# zrbond_layer_dependencies(OUT NAME): the layers that the layer NAME stands on directly.
function(zrbond_layer_dependencies out name)
  if(NOT name IN_LIST zrbond_layers)
    message(FATAL_ERROR "The layer ${name} is missing from cmake/layers.txt")
  endif()
  set(${out} ${zrbond_layer_${name}} PARENT_SCOPE)
endfunction()

# zrbond_add_layer(NAME LIBRARY...): the static library of the folder NAME, which stands on the layers that
# cmake/layers.txt names for it and on the given libraries. Its headers are seen through a folder that holds only
# them, so that a layer and whoever links it see that layer's headers and those of the layers below, and no others.
# NAME_headers gives those headers alone, to a module that shares a block with the layer but does not link it.
function(zrbond_add_layer name)
  zrbond_layer_dependencies(layers ${name})
  set(headers ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${headers})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${name} ${headers}/${name} SYMBOLIC)
  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${headers})
  target_link_libraries(${name}_headers INTERFACE public_headers)
  foreach(layer IN LISTS layers)
    target_link_libraries(${name}_headers INTERFACE ${layer}_headers)
  endforeach()
  zrbond_find_sources(sources ${name})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${name}_headers ${layers} ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${name}_headers ${layers} ${ARGN})
  endif()
endfunction()

# zrbond_add_module(TARGET FILE_NAME LIBRARY...): a module made of the current folder that is loaded at run time. It has
# the same file name on both systems, and exports its ZRBOND_EXPORT functions under their plain names.
function(zrbond_add_module target file_name)
  zrbond_find_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${target} MODULE ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${file_name} SUFFIX "")
  if(WIN32)
    target_link_options(${target} PRIVATE LINKER:--kill-at)
  else()
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# zrbond_add_tests(NAME LINK LIBRARY... [LOADS MODULE...] [EXCEPT PATH] [APART TEST...]): the program NAME_tests, made
# of the folder NAME. LOADS names the modules that it loads while it runs; EXCEPT leaves out a sub-folder that builds
# programs of its own. Each test named in APART (Suite.Test) runs as a test of its own beside the rest, so that long
# ones run side by side.
function(zrbond_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCEPT" "LINK;LOADS;APART")
  zrbond_find_sources(sources ${name})
  if(arg_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "^${name}/${arg_EXCEPT}/")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${arg_LINK} test_support)
  if(arg_LOADS)
    add_dependencies(${name}_tests ${arg_LOADS})
  endif()
  set(rest)
  foreach(apart IN LISTS arg_APART)
    add_test(NAME ${name}.${apart} COMMAND ${name}_tests --gtest_brief=1 --gtest_filter=${apart})
    set_tests_properties(${name}.${apart} PROPERTIES TIMEOUT 900)
    list(APPEND rest ${apart})
  endforeach()
  set(filter)
  if(rest)
    list(JOIN rest ":" rest)
    set(filter --gtest_filter=-${rest})
  endif()
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1 ${filter})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# zrbond_add_scanners(TARGET RULES...): adds to a target the C++ that re2c makes of each rule file. A rule file that
# defines YYSETSTATE is made with storable state, which numbers the states where the scanner reads on.
function(zrbond_add_scanners target)
  find_program(RE2C re2c REQUIRED)
  foreach(rules IN LISTS ARGN)
    cmake_path(GET rules STEM name)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${rules} text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rules})
    set(options)
    if(text MATCHES "re2c:define:YYSETSTATE")
      set(options --storable-state)
    endif()
    add_custom_command(
      OUTPUT ${generated}
      COMMAND ${RE2C} --conditions ${options} --no-generation-date --no-debug-info -Werror -Wundefined-control-flow
              -o ${generated} ${CMAKE_CURRENT_SOURCE_DIR}/${rules}
      DEPENDS ${rules})
    target_sources(${target} PRIVATE ${generated})
  endforeach()
endfunction()
