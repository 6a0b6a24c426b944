# The built-in tunes: tunec compiles assets/tunes/NN-*.tune (NN = 01..09, menu order) into one
# generated source, checking each against the format's limits and its tempo mark. A missing tune
# fails the configure step (with MUSICDISK_REQUIRE_ALL_TUNES=OFF it is an empty module, for work on
# a new tune set); two sources for one number always fail.
option(MUSICDISK_REQUIRE_ALL_TUNES "Fail the build unless all nine tune sources exist" ON)

# The tempo mark each tune must carry, from its tick rate pair in src/res/tunes.h.
set(md_tune_tempos 35 35 35 35 70 35 47 35 35)
set(md_tune_args "")
set(md_tune_files "")
set(md_tunes_missing "")
foreach(n RANGE 1 9)
  file(GLOB md_matches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/tunes/0${n}-*.tune)
  list(LENGTH md_matches md_count)
  math(EXPR md_index "${n} - 1")
  list(GET md_tune_tempos ${md_index} md_tempo)
  if(md_count GREATER 1)
    message(FATAL_ERROR "assets/tunes: more than one source for tune ${n}: ${md_matches}")
  elseif(md_count EQUAL 1)
    list(APPEND md_tune_args "${n}:${md_tempo}:${md_matches}")
    list(APPEND md_tune_files ${md_matches})
  else()
    list(APPEND md_tunes_missing ${n})
  endif()
endforeach()
if(md_tunes_missing)
  if(MUSICDISK_REQUIRE_ALL_TUNES)
    message(FATAL_ERROR "assets/tunes: no source for tune(s) ${md_tunes_missing}")
  endif()
  message(STATUS "assets/tunes: no source yet for tune(s) ${md_tunes_missing}; built as empty")
endif()

set(md_tunes_cpp ${CMAKE_CURRENT_BINARY_DIR}/tunes_data.cpp)
set(md_tunes_dir ${CMAKE_CURRENT_BINARY_DIR}/tunes)
file(MAKE_DIRECTORY ${md_tunes_dir})
add_custom_command(
  OUTPUT ${md_tunes_cpp}
  COMMAND tunec bundle -o ${md_tunes_cpp} --modules ${md_tunes_dir} ${md_tune_args}
  DEPENDS tunec ${md_tune_files}
  COMMENT "Compiling the tunes in assets/tunes"
  VERBATIM)
list(APPEND MD_RES_SOURCES ${md_tunes_cpp})
