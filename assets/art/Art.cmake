# The game's art: every line of assets/art/frames.txt is an SVG source that is expanded
# (templates and shared parts, tools/atlas/SvgTemplate.h), rasterised by rsvg-convert at
# the size the line gives, and then either packed into its atlas res/<atlas>.plist with
# PNG pages, or copied to res/<name> as a plain picture (atlas column "file").
#
# Included from assets/CMakeLists.txt; uses LUMORA_RES_DIR. Adds the target
# lumora_art_assets (a dependency of lumora_assets) and contact_sheet (not built by
# default: renders every frame with its name into build/contact/).
find_program(LUMORA_RSVG_CONVERT rsvg-convert)
if(NOT LUMORA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (tools/install-deps)")
endif()

set(art_src ${CMAKE_CURRENT_LIST_DIR})
set(art_out ${PROJECT_BINARY_DIR}/art)
set(art_sets ${art_src}/sets.txt)
set(art_frames ${art_src}/frames.txt)
set(art_rasterise ${art_src}/rasterise.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_frames})

file(STRINGS ${art_frames} art_lines ENCODING UTF-8)
set(art_atlases)
set(art_pictures)
set(art_names)
set(line_no 0)
foreach(line IN LISTS art_lines)
  math(EXPR line_no "${line_no} + 1")
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields n)
  if(n LESS 4)
    message(FATAL_ERROR "${art_frames}:${line_no}: expected <atlas> <frame> <W>x<H> <source> ...")
  endif()
  list(GET fields 0 atlas)
  # "<atlas>:<group>": the frame's pages hold only frames of the same group.
  set(group "")
  if(atlas MATCHES "^([^:]+):(.+)$")
    set(atlas ${CMAKE_MATCH_1})
    set(group ${CMAKE_MATCH_2})
  endif()
  list(GET fields 1 name)
  list(GET fields 2 size)
  list(GET fields 3 source)
  set(extra)
  if(n GREATER 4)
    list(SUBLIST fields 4 -1 extra)
  endif()
  if(NOT size MATCHES "^([0-9]+)x([0-9]+)$")
    message(FATAL_ERROR "${art_frames}:${line_no}: ${name}: bad size \"${size}\"")
  endif()
  set(w ${CMAKE_MATCH_1})
  set(h ${CMAKE_MATCH_2})
  if(name IN_LIST art_names)
    message(FATAL_ERROR "${art_frames}:${line_no}: ${name} is listed twice")
  endif()
  list(APPEND art_names ${name})

  set(expand_args)
  foreach(x IN LISTS extra)
    if(x MATCHES "^@(.+)$")
      list(APPEND expand_args --set ${CMAKE_MATCH_1})
    else()
      list(APPEND expand_args ${x})
    endif()
  endforeach()

  set(svg ${art_out}/${atlas}/${name}.svg)
  set(png ${art_out}/${atlas}/${name}.png)
  set(dep ${art_out}/${atlas}/${name}.d)
  # A missing source fails the build step naming it (not the configuration, so that the
  # rest of the tree still builds). The depfile adds the parts the template included.
  add_custom_command(
    OUTPUT ${png}
    BYPRODUCTS ${svg}
    COMMAND lumora_art expand ${art_src}/${source} ${svg} --sets ${art_sets}
            --include ${art_src}/parts --depfile ${dep} --depfile-target ${png}
            ${expand_args}
    COMMAND ${CMAKE_COMMAND} -DRSVG=${LUMORA_RSVG_CONVERT} -DSVG=${svg} -DPNG=${png} -DW=${w}
            -DH=${h} -DSOURCE=${art_src}/${source} -DFRAME=${name} -P ${art_rasterise}
    DEPENDS ${art_src}/${source} lumora_art ${art_sets} ${art_rasterise}
    DEPFILE ${dep}
    COMMENT "Art ${name}"
    VERBATIM)
  if(NOT EXISTS ${art_src}/${source})
    message(WARNING "${art_frames}:${line_no}: ${name}: source ${source} does not exist; "
                    "building the art will fail")
  endif()

  if(atlas STREQUAL "file")
    set(target_file ${LUMORA_RES_DIR}/${name})
    add_custom_command(
      OUTPUT ${target_file}
      COMMAND lumora_art convert ${png} ${target_file} ${size}
      DEPENDS ${png} lumora_art
      COMMENT "Picture res/${name}"
      VERBATIM)
    list(APPEND art_pictures ${target_file})
  else()
    if(NOT atlas IN_LIST art_atlases)
      list(APPEND art_atlases ${atlas})
      set(art_list_${atlas} "")
      set(art_pngs_${atlas})
    endif()
    string(APPEND art_list_${atlas} "${name}\t${png}\t${size}\t${group}\n")
    list(APPEND art_pngs_${atlas} ${png})
  endif()
endforeach()

# Pictures the scenario uses (jpg/...), listed by the story in assets/story/pictures.txt:
# each needs its art line in frames.txt. One without fails the art build, naming it.
set(story_pictures ${PROJECT_SOURCE_DIR}/assets/story/pictures.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${story_pictures})
set(art_missing)
if(EXISTS ${story_pictures})
  file(STRINGS ${story_pictures} picture_lines ENCODING UTF-8)
  foreach(picture IN LISTS picture_lines)
    string(STRIP "${picture}" picture)
    if(picture STREQUAL "" OR picture MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t].*$" "" picture "${picture}")
    if(NOT picture MATCHES "^jpg/")
      set(picture "jpg/${picture}")
    endif()
    if(NOT picture IN_LIST art_names)
      list(APPEND art_missing ${picture})
    endif()
  endforeach()
endif()
if(art_missing)
  message(WARNING "Pictures used by the story without art in ${art_frames}: ${art_missing}")
  add_custom_command(
    OUTPUT ${art_out}/missing-pictures.stamp
    COMMAND ${CMAKE_COMMAND} -E echo
            "art: no art for pictures of assets/story/pictures.txt: ${art_missing} (add them to assets/art/frames.txt)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  list(APPEND art_pictures ${art_out}/missing-pictures.stamp)
endif()

set(art_indexes)
foreach(atlas IN LISTS art_atlases)
  set(list_file ${art_out}/${atlas}.list)
  # Rewritten only when its content changes, so that configuring does not repack.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${art_list_${atlas}}")
  set(index ${LUMORA_RES_DIR}/${atlas}.plist)
  add_custom_command(
    OUTPUT ${index}
    COMMAND lumora_art pack ${list_file} ${index}
    DEPENDS ${art_pngs_${atlas}} ${list_file} lumora_art
    COMMENT "Atlas res/${atlas}.plist"
    VERBATIM)
  list(APPEND art_indexes ${index})
endforeach()

add_custom_target(lumora_art_assets DEPENDS ${art_indexes} ${art_pictures})
add_dependencies(lumora_assets lumora_art_assets)

set(contact_args)
foreach(atlas IN LISTS art_atlases)
  list(APPEND contact_args res/${atlas}.plist)
endforeach()
add_custom_target(contact_sheet
  COMMAND lumora_contact_sheet ${LUMORA_RES_DIR} ${PROJECT_BINARY_DIR}/contact ${contact_args}
  COMMENT "Contact sheets of every atlas in ${PROJECT_BINARY_DIR}/contact"
  VERBATIM)
add_dependencies(contact_sheet lumora_assets lumora_contact_sheet)
