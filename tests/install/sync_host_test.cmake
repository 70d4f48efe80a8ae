# Runs the example hosts as a user would, on the sample connectors in a folder whose name is not ASCII:
#   cmake -DSYNC_HOST=... -DHOST_TOUR=... -DCONNECTORS=... -DSAMPLE_DATA=... -DWORK=... -P sync_host_test.cmake
# The folder must be the one that the runs use (no second folder beside it), the runs must synchronize, the tour must
# find the configuration that sync_host made, and a store that was emptied must not take the other side's records with
# it until the host allows it. The hosts run from copies
# beside the folder, so that its trace log and option file are the test's own: a connector's error must reach that
# log, and nothing there may be an alarm about a failure that is none.
set(folder_name "dossier été")
set(folder "${WORK}/${folder_name}")
set(registry "${WORK}/zrbond.registry")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${folder}")
file(COPY "${SAMPLE_DATA}/" DESTINATION "${folder}")
file(COPY "${SYNC_HOST}" "${HOST_TOUR}" DESTINATION "${WORK}")
cmake_path(GET SYNC_HOST FILENAME host_name)
set(host "${WORK}/${host_name}")
cmake_path(GET HOST_TOUR FILENAME tour_name)
set(tour "${WORK}/${tour_name}")
file(WRITE "${WORK}/zroptcfg.cfg" "[zrwin]\nTranslatorLogVerbosity=1000\n")

# The sample connectors are registered as scripts/demo and scripts/test register them.
execute_process(
  COMMAND bash -c "source \"$0\" && write_sample_registry \"$1\" \"$2\""
          "${CMAKE_CURRENT_LIST_DIR}/../../scripts/lib/sample_registry.sh" "${registry}" "${CONNECTORS}"
  RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The sample connectors could not be registered: ${errors}")
endif()

# Runs sync_host (or the PROGRAM given) on the folder, and fails unless it answers as FAILS says (succeeds without
# it) and prints every EXPECT text.
function(run_host)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ALLOW_DELETIONS;FAILS" "PROGRAM" "EXPECT")
  set(program "${host}")
  if(arg_PROGRAM)
    set(program "${arg_PROGRAM}")
  endif()
  cmake_path(GET program STEM name)
  set(options)
  if(arg_ALLOW_DELETIONS)
    set(options --allow-deletions)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "ZRBOND_REGISTRY=${registry}" "${program}" ${options} "${folder}"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(arg_FAILS AND code EQUAL 0 OR NOT arg_FAILS AND NOT code EQUAL 0)
    message(FATAL_ERROR "${name} answered ${code}:\n${output}${errors}")
  endif()
  foreach(text IN LISTS arg_EXPECT)
    string(FIND "${output}${errors}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} did not say \"${text}\":\n${output}${errors}")
    endif()
  endforeach()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${WORK}" "${WORK}/*")
  set(folders)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${WORK}/${entry}")
      list(APPEND folders "${entry}")
    endif()
  endforeach()
  if(NOT folders STREQUAL "${folder_name}")
    message(FATAL_ERROR "${name} worked beside its folder: ${folders}")
  endif()
endfunction()

function(expect_store store wanted)
  file(READ "${folder}/${store}" text)
  foreach(name IN LISTS wanted)
    string(FIND "${text}" "${name}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${store} lacks ${name}:\n${text}")
    endif()
  endforeach()
endfunction()

run_host(EXPECT "0 of 3 records handled" "3 of 3 records handled" "Desk: added Grace Hopper" "Phone: added Lovelace Ada"
                "Phone: added Turing Alan" "Desk: added Dentist")
expect_store(phone/addresses.txt "Lovelace;Turing;Hopper")
run_host(EXPECT "Addresses:\n  nothing changed" "Appointments:\n  nothing changed")
run_host(PROGRAM "${tour}" EXPECT "Connector Desk\nConnector Phone" "Last Name = Surname" "Stored runs:\n  run of ")

file(WRITE "${folder}/phone/addresses.txt" "")
run_host(EXPECT "Desk: kept 3 of 3 records" "--allow-deletions")
expect_store(desk/addresses.txt "Lovelace;Turing;Hopper")
run_host(ALLOW_DELETIONS EXPECT "Desk: deleted Grace Hopper" "Desk: deleted Ada Lovelace" "Desk: deleted Alan Turing")
file(READ "${folder}/desk/addresses.txt" desk)
if(desk MATCHES "Lovelace|Turing|Hopper")
  message(FATAL_ERROR "The allowed deletions were not made:\n${desk}")
endif()

# A malformed store: the connector's text goes to the person at the console and to the trace log.
file(WRITE "${folder}/desk/addresses.txt" "First Name Ada\n")
run_host(FAILS EXPECT "desk/addresses.txt:1: a line must be" "SE_E_CONNECTOR_ERROR_REPORTED")
file(READ "${WORK}/VqTrace.log" log)
foreach(wanted IN ITEMS "desk/addresses.txt:1: a line must be" "Looking for implemented classes")
  string(FIND "${log}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The trace log lacks \"${wanted}\":\n${log}")
  endif()
endforeach()
string(FIND "${log}" "Failed to initialize COM" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "The trace log has an alarm about COM:\n${log}")
endif()
