# Installs BUILD into a temporary DESTDIR with the prefix /usr, moves the prefix elsewhere,
# and checks the moved tree: the installed program plays SCRIPT headless from there, the
# server finds its data, and the desktop files pass their validators.
set(work ${WORK})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(ENV{DESTDIR} ${work}/stage)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
unset(ENV{DESTDIR})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install failed (${code})\n${errors}")
endif()
# A relocated prefix: nothing of the build folder and nothing of /usr may be needed.
file(RENAME ${work}/stage/usr ${work}/moved)
set(prefix ${work}/moved)
set(id ${APP_ID})

foreach(f bin/soltarin bin/soltarin-server share/soltarin/Assets/Assets.xml
          share/soltarin/Assets/settings.json share/soltarin/server-data/CardsTexts.xml
          share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
          share/icons/hicolor/scalable/apps/${id}.svg share/man/man1/soltarin.1.gz
          share/man/man1/soltarin-server.1.gz share/doc/soltarin/LICENSE
          share/doc/soltarin/copyright)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  if(NOT EXISTS ${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png)
    message(FATAL_ERROR "no icon of ${size} pixels")
  endif()
endforeach()

# The program from the moved tree, on folders of its own.
set(ENV{XDG_DATA_HOME} ${work}/home/data)
set(ENV{XDG_CACHE_HOME} ${work}/home/cache)
set(ENV{XDG_CONFIG_HOME} ${work}/home/config)
file(MAKE_DIRECTORY ${work}/out)
execute_process(COMMAND ${prefix}/bin/soltarin --headless --script ${SCRIPT} --out ${work}/out
                WORKING_DIRECTORY ${work}
                RESULT_VARIABLE code OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed program exited with ${code}\n${errors}")
endif()
file(STRINGS ${SCRIPT} shots REGEX "^shot ")
foreach(line ${shots})
  string(REGEX REPLACE "^shot +" "" name "${line}")
  if(NOT listed MATCHES "${name}\\.png" OR NOT EXISTS ${work}/out/${name}.png)
    message(FATAL_ERROR "screenshot ${name} missing\n${listed}\n${errors}")
  endif()
endforeach()
if(NOT EXISTS ${work}/home/data/soltarin/AppStatus.json)
  message(FATAL_ERROR "nothing stored in $XDG_DATA_HOME/soltarin\n${errors}")
endif()

# The server reads its data before it listens: an address it cannot bind shows that the data
# of the moved tree was found.
execute_process(COMMAND ${prefix}/bin/soltarin-server --root ${work} --outbox ${work}/outbox
                        --address 192.0.2.1 --port 1
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT 60)
if(code EQUAL 0 OR errors MATCHES "CardsTexts|CardReadings|no card pictures")
  message(FATAL_ERROR "the installed server did not find its data (${code})\n${errors}")
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT code EQUAL 0 OR NOT "${out}${errors}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (${code})\n${out}${errors}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                        ${prefix}/share/metainfo/${id}.metainfo.xml
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate (${code})\n${out}${errors}")
endif()
#file(REMOVE_RECURSE ${work})
