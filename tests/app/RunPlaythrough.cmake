# Plays several step files one after another on the shipped content, each as a run of its own on the
# same data folder (a player quitting and starting the game again); every run must exit with 0.
# -D ISLAND=... DATA=... SCRIPTS="a.steps|b.steps" [ARGS=...]
file(REMOVE_RECURSE "${DATA}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
    execute_process(
        COMMAND "${ISLAND}" --headless --data-dir "${DATA}" --script "${script}" ${extra}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    message("${script}:\n${out}")
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "${script}: exit status ${status}")
    endif()
    if(out MATCHES "\\[(warning|error)\\]")
        message(FATAL_ERROR "${script}: the run logged a warning or an error")
    endif()
endforeach()
