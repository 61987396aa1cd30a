# Runs the game headless on the test stage with one step file and checks both its exit status and
# what it printed (ctest's own output match would ignore the status).
# -D ISLAND=... CONTENT=... DATA=... SCRIPT=... STATUS=... MATCH=... [ARGS=..., which may name a --scene]
file(REMOVE_RECURSE "${DATA}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
# The stage unless ARGS names another scene.
if(NOT ARGS MATCHES "--scene")
    list(PREPEND extra --scene StepStage)
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "ISLAND_CONTENT_DIR=${CONTENT}"
            "${ISLAND}" --headless --data-dir "${DATA}" --script "${SCRIPT}" ${extra}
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
