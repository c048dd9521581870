# Texts the system shows are Shift-JIS: string literals are written in UTF-8 in
# the sources and stored as code page 932 in the objects (u8"" literals stay
# UTF-8). //TRANSLIT lets the few library literals that code page 932 lacks
# (the micro sign of <chrono>) through. clang cannot do this; its builds
# (fuzzing) keep UTF-8 literals.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
                        $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP932//TRANSLIT>)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(LUMIVEX_SANITIZE)
    add_compile_options(-fsanitize=${LUMIVEX_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${LUMIVEX_SANITIZE})
    if(LUMIVEX_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()
