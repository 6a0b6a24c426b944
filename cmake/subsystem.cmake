# md_subsystem(NAME DEPS...): the static library of one src/ folder, made from every .cpp in it
# (an interface library while the folder has headers only). Linked to the libraries it names.
function(md_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# md_test_suite(NAME LIBS...): one GoogleTest executable from every .cpp in the calling tests/
# folder, registered with CTest test by test.
function(md_test_suite name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} md_test_support GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "MUSICDISK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# md_loaded_room(TARGET ENTRY ROOM TAKES...): TARGET.so, a room's library that the program loads
# from beside itself only when it is needed: the source ENTRY (its one exported function) over the
# room's static library ROOM. What it takes from the static libraries stays hidden inside it. ROOM
# and the libraries it takes code from (TAKES) are built position-independent; nothing is ever
# interposed, so the compiler may still inline and call directly as in the program's own code.
function(md_loaded_room target entry room)
  add_library(${target} MODULE ${entry})
  target_link_libraries(${target} PRIVATE ${room})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                        LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:musicdisk>)
  foreach(lib ${room} ${ARGN})
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${lib} PRIVATE -fno-semantic-interposition)
  endforeach()
endfunction()
