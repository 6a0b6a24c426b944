# The asset tools (bake, tunec) for the browser build: they run at build time, so they are built
# for the build machine, not as wasm. MUSICDISK_HOST_TOOLS names a native build tree that has them
# already; without it this build makes one of its own in host-tools/ (configured with the
# machine's own compiler, only the two tools built). Either way they are imported under the names
# the resource rules use (md_bake, tunec).
set(MUSICDISK_HOST_TOOLS "" CACHE PATH "A native build tree with tools/bake/bake and tools/tunec/tunec")

if(MUSICDISK_HOST_TOOLS)
  set(md_host_dir ${MUSICDISK_HOST_TOOLS})
else()
  include(ExternalProject)
  set(md_host_dir ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(
    md_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${md_host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DMUSICDISK_TESTS=OFF -DMUSICDISK_SDL=OFF
               -DMUSICDISK_REQUIRE_ALL_TUNES=${MUSICDISK_REQUIRE_ALL_TUNES}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${md_host_dir} --target md_bake tunec
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${md_host_dir}/tools/bake/bake ${md_host_dir}/tools/tunec/tunec)
endif()

foreach(tool md_bake:bake/bake tunec:tunec/tunec)
  string(REPLACE ":" ";" parts ${tool})
  list(GET parts 0 name)
  list(GET parts 1 path)
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${md_host_dir}/tools/${path})
  if(TARGET md_host_tools)
    add_dependencies(${name} md_host_tools)
  endif()
endforeach()
