# Every ctest entry of the build tree BUILD_DIR carries a label, so that
# ctest -L AREA (README, "One test") finds it: fails naming those that
# carry none. Usage: cmake -DBUILD_DIR=DIR -P labels.cmake
#
# Even a listing makes ctest start its log, Testing/Temporary/LastTest.log,
# afresh in the directory it is pointed at; pointed at BUILD_DIR from within
# a ctest run there, it would blank the log that run is writing. So it lists
# from a directory of its own whose one entry is BUILD_DIR.
set(listing_dir ${BUILD_DIR}/tests/labels-listing)
file(WRITE ${listing_dir}/CTestTestfile.cmake "subdirs(\"${BUILD_DIR}\")\n")
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${listing_dir} --show-only=json-v1
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the entries of ${BUILD_DIR}")
endif()
string(JSON tests GET "${listing}" tests)
string(JSON count LENGTH "${tests}")
math(EXPR last "${count} - 1")
set(unlabelled)
foreach(index RANGE ${last})
  string(JSON test GET "${tests}" ${index})
  string(JSON name GET "${test}" name)
  string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
  set(labelled FALSE)
  if(NOT none)
    string(JSON properties_count LENGTH "${properties}")
    math(EXPR last_property "${properties_count} - 1")
    foreach(property RANGE ${last_property})
      string(JSON property_name GET "${properties}" ${property} name)
      if(property_name STREQUAL "LABELS")
        set(labelled TRUE)
      endif()
    endforeach()
  endif()
  if(NOT labelled)
    list(APPEND unlabelled ${name})
  endif()
endforeach()
if(unlabelled)
  list(JOIN unlabelled ", " names)
  message(FATAL_ERROR "ctest entries without a label: ${names}")
endif()
message(STATUS "all ${count} ctest entries carry a label")
