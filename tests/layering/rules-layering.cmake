# The rules build without the toolkit and without OpenGL, and the build
# keeps it so: compiled exactly as blokka_game compiles game/Game.cpp, a
# source of the rules compiles, and the same source fails as soon as it
# includes a header of the toolkit or of OpenGL.
#
# Usage: cmake -DBUILD_DIR=DIR [-DTRANSLATED=ON] -P rules-layering.cmake
#
# With TRANSLATED, the same check runs in the first installed locale in
# which the compiler answers in another language than English, as on a
# desktop set to French or in a reproducibility build that varies the
# locale; without such a locale it says it is skipped.

cmake_minimum_required(VERSION 3.25)

file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(rules_command)
foreach(n RANGE ${last})
  string(JSON file GET "${commands}" ${n} file)
  string(JSON command GET "${commands}" ${n} command)
  if(file MATCHES "/game/Game\\.cpp$" AND command MATCHES "blokka_game\\.dir")
    set(rules_command "${command}")
    string(JSON directory GET "${commands}" ${n} directory)
    break()
  endif()
endforeach()
if(NOT rules_command)
  message(FATAL_ERROR "no compile command of blokka_game for game/Game.cpp in ${BUILD_DIR}")
endif()

# The command with its source, its object and its dependency file left out.
separate_arguments(arguments UNIX_COMMAND "${rules_command}")
set(compile)
set(skip_next FALSE)
foreach(argument ${arguments})
  if(skip_next)
    set(skip_next FALSE)
  elseif(argument MATCHES "^-(o|c|MT|MF|MQ)$")
    set(skip_next TRUE)
  elseif(NOT argument MATCHES "^-M(M)?D$")
    list(APPEND compile "${argument}")
  endif()
endforeach()

# Each mode probes in a folder of its own: ctest runs the two side by side.
if(TRANSLATED)
  set(work ${BUILD_DIR}/rules-layering-translated)
else()
  set(work ${BUILD_DIR}/rules-layering)
endif()
file(MAKE_DIRECTORY ${work})
set(failures)

# The one locale of each language that locale -a lists first.
function(one_locale_per_language result)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE listed ERROR_QUIET)
  string(REGEX MATCHALL "[^\n]+" listed "${listed}")
  set(languages)
  set(chosen)
  foreach(candidate ${listed})
    string(REGEX REPLACE "[_.@].*" "" language "${candidate}")
    if(NOT language MATCHES "^(C|POSIX)$" AND NOT language IN_LIST languages)
      list(APPEND languages ${language})
      list(APPEND chosen ${candidate})
    endif()
  endforeach()
  set(${result} ${chosen} PARENT_SCOPE)
endfunction()

if(TRANSLATED)
  set(source ${work}/missing.cpp)
  file(WRITE ${source} "#include <blokka-missing.h>\n")
  one_locale_per_language(candidates)
  set(translated)
  foreach(candidate ${candidates})
    set(ENV{LC_ALL} ${candidate})
    execute_process(
      COMMAND ${compile} -E ${source}
      WORKING_DIRECTORY ${directory}
      OUTPUT_QUIET
      ERROR_VARIABLE output)
    if(NOT output MATCHES "No such file")
      set(translated ${candidate})
      break()
    endif()
  endforeach()
  if(NOT translated)
    message(STATUS "skipped: no installed locale in which the compiler translates its messages")
    return()
  endif()
  string(STRIP "${output}" output)
  message(STATUS "in the locale ${translated}, where the compiler says:\n${output}")
endif()

# probe(NAME HEADER EXPECTED): compiles "#include HEADER" before the rules'
# own header; EXPECTED is "compiles" or a pattern the compiler's error shows.
# The patterns tell a header not found from any other error, and only the
# compiler's own English says which it was: the compiler answers in the C
# locale whatever the caller's, and with no LANGUAGE list of its own.
function(probe name header expected)
  set(source ${work}/${name}.cpp)
  file(WRITE ${source} "#include ${header}\n#include \"game/Game.h\"\nint probe() { return BOARD_WIDTH; }\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C ${compile} -c ${source} -o ${work}/${name}.o
    WORKING_DIRECTORY ${directory}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expected STREQUAL "compiles")
    if(status EQUAL 0)
      message(STATUS "${header}: compiles, as it should")
    else()
      message(STATUS "${header}: does not compile with the rules' flags:\n${output}")
      set(failures "${failures};${name}" PARENT_SCOPE)
    endif()
  elseif(status EQUAL 0)
    message(STATUS "${header}: compiles with the rules' flags, and must not")
    set(failures "${failures};${name}" PARENT_SCOPE)
  elseif(NOT output MATCHES "${expected}")
    message(STATUS "${header}: fails, but not for the reason expected (${expected}):\n${output}")
    set(failures "${failures};${name}" PARENT_SCOPE)
  else()
    message(STATUS "${header}: refused, as it should be")
  endif()
endfunction()

probe(standard "<vector>" compiles)
probe(toolkit "<wx/defs.h>" "wx/defs\\.h: No such file")
probe(toolkit_window "<wx/frame.h>" "wx/frame\\.h: No such file")
probe(opengl "<GL/gl.h>" "OpenGL belongs to view/ and app/")
probe(opengl_utility "<GL/glu.h>" "OpenGL belongs to view/ and app/")

if(failures)
  message(FATAL_ERROR "the build lets the rules reach what they must not:${failures}")
endif()
