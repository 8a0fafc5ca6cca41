# tests/install/run_installed.cmake: installs BUILD into PREFIX, checks what the menu needs, and
# opens the notice window of the installed program on its installed settings, in PREFIX.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(program ${PREFIX}/bin/outbound-desktop)
set(settings ${PREFIX}/etc/outbound-desktop/settings.toml)
set(entry ${PREFIX}/share/applications/outbound-desktop.desktop)
foreach(file ${program} ${settings} ${entry} ${PREFIX}/share/icons/hicolor/scalable/apps/outbound-desktop.svg)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${entry} text)
if(NOT text MATCHES "\nExec=${program} --settings=${settings}\n" OR NOT text MATCHES "\nIcon=outbound-desktop\n")
  message(FATAL_ERROR "the menu entry does not start the installed program on its settings:\n${text}")
endif()

# The demo database goes to the per-user data folder, here inside the prefix.
file(MAKE_DIRECTORY ${PREFIX}/home)
set(ENV{HOME} ${PREFIX}/home)
set(ENV{XDG_DATA_HOME} ${PREFIX}/home/data)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${program} --settings=${settings} --open=w_outstock --screenshot=${PREFIX}/shot.png
                WORKING_DIRECTORY ${PREFIX}/home TIMEOUT 120
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/shot.png)
  message(FATAL_ERROR "the installed program did not open its notice window (${result}):\n${out}")
endif()
file(SIZE ${PREFIX}/shot.png size)
if(size LESS 10000)
  message(FATAL_ERROR "the installed program's notice window is a picture of ${size} bytes: nothing shown")
endif()
file(REMOVE_RECURSE ${PREFIX})
