# tests/install/run_installed.cmake: installs BUILD into PREFIX, checks what the menu needs, and
# starts the installed program on its installed settings, in PREFIX, up to its login dialog (its
# database made and opened), which the screenshot run pictures since nobody logs in.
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
  message(FATAL_ERROR "the installed program did not come up to its login (${result}):\n${out}")
endif()
file(SIZE ${PREFIX}/shot.png size)
if(size LESS 2000)
  message(FATAL_ERROR "the installed program's login dialog is a picture of ${size} bytes: nothing shown")
endif()
file(GLOB_RECURSE databases ${PREFIX}/home/data/outbound-demo.db)
if(NOT databases)
  message(FATAL_ERROR "the installed program made no demo database before its login")
endif()
file(REMOVE_RECURSE ${PREFIX})
