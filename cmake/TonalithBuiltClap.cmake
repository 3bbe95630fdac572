# Lets a program of the tests or benchmarks load the built CLAP plug-in with dlopen, as a host
# does: the plug-in's path and whether it carries the sanitizers; none in a build without it.
function(tonalith_load_built_clap target)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})

    if(TARGET Tonalith_CLAP)
        target_compile_definitions(${target} PRIVATE TONALITH_CLAP_PATH="$<TARGET_FILE:Tonalith_CLAP>")
        add_dependencies(${target} Tonalith_CLAP)

        # A sanitized plug-in loads only into a program that carries the sanitizers' run-time.
        if(TONALITH_SANITIZERS)
            target_compile_definitions(${target} PRIVATE TONALITH_CLAP_SANITIZED=1)
        endif()
    endif()
endfunction()
