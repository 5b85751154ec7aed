# The hardening Debian builds its own packages with (dpkg-buildflags with
# hardening=+all on bookworm): stack protector, fortified libc calls,
# format-string checks, read-only relocations and immediate binding. Only
# the Release build that ships gets them; the sanitizer and debug builds
# keep their own flags.
set(BLOKKA_HARDENING_COMPILE_OPTIONS
    -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
set(BLOKKA_HARDENING_LINK_OPTIONS LINKER:-z,relro LINKER:-z,now)

# blokka_harden_release(TARGET...): the program and the libraries it is
# linked from, so that all of its code is compiled hardened.
function(blokka_harden_release)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:Release>:${BLOKKA_HARDENING_COMPILE_OPTIONS}>")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
      target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${BLOKKA_HARDENING_LINK_OPTIONS}>")
    endif()
  endforeach()
endfunction()
