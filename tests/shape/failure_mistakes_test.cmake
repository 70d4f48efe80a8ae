# Compiles failure_mistakes.cpp once for each mistake of a KIND in the table below, with the command that the build
# compiles its checked forms with, and fails unless the compiler refuses each mistake with the diagnostic that the
# table gives, and takes the checked forms through the same command:
#   cmake -DCOMPILE_COMMANDS=... -DSOURCE=... -DKIND=build -P failure_mistakes_test.cmake
#   cmake -DCOMPILE_COMMANDS=... -DSOURCE=... -DKIND=clang -DCLANG=clang++ -P failure_mistakes_test.cmake
# The cases of the kind "clang" are compiled by clang with the build's flags, since GCC 12 does not report a dropped
# result of a virtual function called through a pointer.

# MISTAKE_ name, kind, what the diagnostic must match. GCC and clang name the two types in either order.
set(cases
  "TABLE_ERROR_AS_RESULT|build|error:[^\n]*(TableError[^\n]*Result|Result[^\n]*TableError)"
  "FLAG_AS_RESULT|build|error:[^\n]*AsResult"
  "DROPPED_RESULT|build|failure_mistakes.cpp:[0-9]+:[0-9]+: error:[^\n]*unused-result"
  "DROPPED_INTERFACE_RESULT|clang|failure_mistakes.cpp:[0-9]+:[0-9]+: error:[^\n]*unused-result"
  "ERROR_OF_ANOTHER_FAMILY|build|error:[^\n]*(TableError[^\n]*RuntimeError|RuntimeError[^\n]*TableError)"
  "PLAIN_NUMBER_AS_FAMILY|build|error:[^\n]*IsFailureNumber"
  "DROPPED_FAMILY_VALUE|build|failure_mistakes.cpp:[0-9]+:[0-9]+: error:[^\n]*unused-result")

# The build's command for SOURCE, from the entry that names it in the compilation database.
file(READ "${COMPILE_COMMANDS}" database)
string(FIND "${database}" "\"file\": \"${SOURCE}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${COMPILE_COMMANDS} has no entry for ${SOURCE}")
endif()
string(SUBSTRING "${database}" 0 ${at} before)
string(FIND "${before}" "{" start REVERSE)
string(SUBSTRING "${database}" ${start} -1 entry)
string(FIND "${entry}" "}" end)
math(EXPR end "${end} + 1")
string(SUBSTRING "${entry}" 0 ${end} entry)
string(JSON directory GET "${entry}" directory)
string(JSON command GET "${entry}" command)
separate_arguments(command UNIX_COMMAND "${command}")

# The same flags without the output and the file, so that nothing of the build's own is written.
set(flags)
set(skip_next FALSE)
list(POP_FRONT command compiler)
foreach(argument IN LISTS command)
  if(skip_next)
    set(skip_next FALSE)
  elseif(argument MATCHES "^-(o|c|MT|MF)$")
    set(skip_next TRUE)
  elseif(NOT argument STREQUAL "-MD")
    list(APPEND flags "${argument}")
  endif()
endforeach()

# compile(CODE OUTPUT COMPILER [DEFINITION]): compiles SOURCE; CODE is the exit code, OUTPUT what the compiler said.
function(compile code_out output_out with)
  set(extra)
  if(NOT with STREQUAL compiler)
    set(extra -Wno-unknown-warning-option)  # the build's flags may name GCC's own warnings
  endif()
  execute_process(COMMAND "${with}" ${flags} ${extra} ${ARGN} -fsyntax-only "${SOURCE}"
    WORKING_DIRECTORY "${directory}" RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${code_out} "${code}" PARENT_SCOPE)
  set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

set(with "${compiler}")
if(KIND STREQUAL clang)
  set(with "${CLANG}")
endif()
set(failures)
set(checked 0)
compile(code output "${with}")
if(NOT code EQUAL 0)
  string(APPEND failures "The checked forms do not compile:\n${output}\n")
endif()
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([A-Z_]+)\\|([a-z]+)\\|(.+)$" case "${case}")
  set(name "${CMAKE_MATCH_1}")
  set(kind "${CMAKE_MATCH_2}")
  set(expected "${CMAKE_MATCH_3}")
  if(NOT kind STREQUAL KIND)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  compile(code output "${with}" -DMISTAKE_${name})
  if(code EQUAL 0)
    string(APPEND failures "MISTAKE_${name} compiles\n")
  elseif(NOT output MATCHES "${expected}")
    string(APPEND failures "MISTAKE_${name} fails, but not with \"${expected}\":\n${output}\n")
  else()
    message("MISTAKE_${name} does not compile, as it should not")
  endif()
endforeach()
if(checked EQUAL 0)
  string(APPEND failures "No mistake is of the kind \"${KIND}\"\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
