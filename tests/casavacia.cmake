# Run by ctest around the tests and benchmarks: ACCION=preparar empties the folder that stands for
# the account's home (CASA), ACCION=revisar fails when anything was written into it, naming what.
if(ACCION STREQUAL "preparar")
    file(REMOVE_RECURSE "${CASA}")
    file(MAKE_DIRECTORY "${CASA}")
else()
    file(GLOB_RECURSE escritos LIST_DIRECTORIES true "${CASA}/*")
    if(escritos)
        list(JOIN escritos "\n  " lista)
        message(FATAL_ERROR "Written into the account's folders (HOME, XDG_*) instead of the "
                            "program's own temporary ones:\n  ${lista}")
    endif()
endif()
