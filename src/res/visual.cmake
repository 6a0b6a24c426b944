# The visual resources: tools/bake checks every asset under assets/ (all but assets/tunes/) and
# writes the generated sources into the build tree; a broken rule stops the build with file:line
# messages. Included into src/res/CMakeLists.txt, whose MD_RES_SOURCES collects the sources.
set(md_visual_dir ${CMAKE_CURRENT_BINARY_DIR}/visual)
set(md_visual_sources
    ${md_visual_dir}/res_pictures.cpp ${md_visual_dir}/res_sprites.cpp
    ${md_visual_dir}/res_fonts.cpp ${md_visual_dir}/res_texts.cpp
    ${md_visual_dir}/res_palettes.cpp ${md_visual_dir}/res_tables.cpp)
file(GLOB_RECURSE md_visual_assets CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/assets/font/* ${PROJECT_SOURCE_DIR}/assets/sprites/*
     ${PROJECT_SOURCE_DIR}/assets/palettes/* ${PROJECT_SOURCE_DIR}/assets/texts/*)
add_custom_command(
  OUTPUT ${md_visual_sources}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${md_visual_dir}
  COMMAND md_bake generate ${PROJECT_SOURCE_DIR}/assets ${md_visual_dir}
  DEPENDS md_bake ${md_visual_assets}
  COMMENT "Baking the visual resources from assets/"
  VERBATIM)
list(APPEND MD_RES_SOURCES ${md_visual_sources})
