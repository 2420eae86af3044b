# One INTERFACE target carries warnings and defines for every target of the project.
add_library(tavlora_warnings INTERFACE)
target_compile_options(tavlora_warnings INTERFACE
    -Wall -Wextra -Wnon-virtual-dtor -Wold-style-cast)
target_compile_definitions(tavlora_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
if(TAVLORA_WERROR)
    target_compile_options(tavlora_warnings INTERFACE -Werror)
endif()
if(TAVLORA_SANITIZE)
    target_compile_options(tavlora_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(tavlora_warnings INTERFACE -fsanitize=address,undefined)
endif()
