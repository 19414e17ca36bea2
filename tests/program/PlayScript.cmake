# Plays SCRIPT with the whole program, headless, into OUT, on a data folder of its own (a first
# run, so no message of an earlier one is due over the tour). Passes when the program ends with
# code 0 and lists every screenshot the script takes: a fault while the program ends (the
# sanitizers report it at exit) fails the run and loses the list.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
execute_process(COMMAND ${PROGRAM} --headless --script ${SCRIPT} --out ${OUT} --data-dir ${OUT}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${errors}")
endif()
if(NOT EXISTS ${OUT}/data/AppStatus.json)
  message(FATAL_ERROR "the run kept its state outside its own data folder")
endif()
file(STRINGS ${SCRIPT} shots REGEX "^shot ")
foreach(line ${shots})
  string(REGEX REPLACE "^shot +" "" name "${line}")
  if(NOT listed MATCHES "${name}\\.png" OR NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "screenshot ${name} missing\n${listed}")
  endif()
endforeach()
