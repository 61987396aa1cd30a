# Plays several step files one after another on the shipped content, each as a run of its own on the
# same data folder (a player quitting and starting the game again); every run must exit with 0, but
# for one whose last step is `kill`, which must end by SIGKILL (a player's battery running out).
# -D ISLAND=... DATA=... SCRIPTS="a.steps|b.steps" [ARGS=...] [WINDOW=1] [LOCALE=...] [LAST_STEP=...]
# [ALLOW=...]
# With WINDOW the runs open the game's window under Xvfb (skipped, saying so, without Xvfb), each run on a server of its own.
# LOCALE is the machine's locale the game sees (LC_ALL); LAST_STEP steps ("|" between them) added to
# the end of the last script (run from a copy), for checks that differ by locale. ALLOW is a pattern of
# warnings (or errors) that do not fail the run: content another piece of work brings, until it has
# come, or what an outcome the run chose (--ads failed) logs.
set(launch "${ISLAND}" --headless)
if(WINDOW)
    find_program(XVFB Xvfb)
    if(NOT XVFB)
        message("SKIPPED: Xvfb is missing (scripts/install-deps installs xvfb)")
        return()
    endif()
    # The leak checker must not follow the graphics driver's thread-local blocks: the driver is unloaded
    # before the check at exit, and the sanitizer then reads a stale block (its tracer crashes with
    # signal 11 at a small address, depending only on the memory layout).
    set(launch "${CMAKE_CURRENT_LIST_DIR}/own-xvfb" 1280x720x24 "${CMAKE_COMMAND}" -E env LIBGL_ALWAYS_SOFTWARE=1
               "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/window/lsan.supp:intercept_tls_get_addr=0"
               "${ISLAND}")
endif()
if(LOCALE)
    set(launch "${CMAKE_COMMAND}" -E env "LC_ALL=${LOCALE}" ${launch})
endif()
file(REMOVE_RECURSE "${DATA}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
if(LAST_STEP)
    list(POP_BACK scripts last)
    file(READ "${last}" text)
    get_filename_component(last_name "${last}" NAME)
    file(MAKE_DIRECTORY "${DATA}")
    string(REPLACE "|" "\n" last_steps "${LAST_STEP}")
    file(WRITE "${DATA}/${last_name}" "${text}${last_steps}\n")
    list(APPEND scripts "${DATA}/${last_name}")
endif()
file(MAKE_DIRECTORY "${DATA}")
foreach(script IN LISTS scripts)
    # Screenshots land in the data folder, apart from other runs'.
    execute_process(
        COMMAND ${launch} --data-dir "${DATA}" --script "${script}" ${extra}
        WORKING_DIRECTORY "${DATA}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    message("${script}:\n${out}")
    # The last step, without comments and blanks.
    file(STRINGS "${script}" lines)
    set(last_step "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(NOT line STREQUAL "")
            set(last_step "${line}")
        endif()
    endforeach()
    if(last_step STREQUAL "kill")
        if(NOT status STREQUAL "Subprocess killed")
            message(FATAL_ERROR "${script}: exit status ${status}, expected the kill")
        endif()
    elseif(NOT status STREQUAL "0")
        message(FATAL_ERROR "${script}: exit status ${status}")
    endif()
    set(checked "${out}")
    if(ALLOW)
        string(REGEX REPLACE "\\[(warning|error)\\] ${ALLOW}" "" checked "${checked}")
    endif()
    if(checked MATCHES "\\[(warning|error)\\]")
        message(FATAL_ERROR "${script}: the run logged a warning or an error")
    endif()
endforeach()
