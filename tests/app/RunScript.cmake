# Runs the game headless on the test stage with one step file and checks both its exit status and
# what it printed (ctest's own output match would ignore the status).
# -D ISLAND=... CONTENT=... DATA=... SCRIPT=... STATUS=... MATCH=... [ARGS=...]
file(REMOVE_RECURSE "${DATA}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "ISLAND_CONTENT_DIR=${CONTENT}"
            "${ISLAND}" --headless --data-dir "${DATA}" --scene StepStage --script "${SCRIPT}" ${extra}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
message("${out}")
if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
if(NOT out MATCHES "${MATCH}")
    message(FATAL_ERROR "the output does not match: ${MATCH}")
endif()
