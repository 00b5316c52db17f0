# Music and effects: every row of sounds.table rendered by the synthesiser (tools/synth,
# docs/sound-format.md) into ${LUMORA_RES_DIR}, and the game's sound table
# res/sounds.plist. A file is rendered again only when its description or the
# synthesiser changes; the table is re-read at configure time when it changes.
set(sound_dir ${CMAKE_CURRENT_LIST_DIR})
set(sound_table ${sound_dir}/sounds.table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sound_table})

# One list element per line (line numbers for the messages); characters that CMake
# lists treat specially are neutralised first. Rows this loose match skips are left
# to `lumora_synth table`, which checks the whole table with line and column.
file(READ ${sound_table} sound_text)
string(REGEX REPLACE "[][;]" "," sound_text "${sound_text}")
string(REPLACE "\n" ";" sound_lines "${sound_text}")

set(sound_outputs)
set(sound_line 0)
foreach(row IN LISTS sound_lines)
  math(EXPR sound_line "${sound_line} + 1")
  if(NOT row MATCHES "^[ \t]*([0-9]+)[ \t]+(music|effect)[ \t]+([^ \t#]+)[ \t]+([^ \t#]+)")
    continue()
  endif()
  set(sound_id ${CMAKE_MATCH_1})
  set(sound_file ${CMAKE_MATCH_3})
  set(sound_source_name ${CMAKE_MATCH_4})
  set(sound_source ${sound_dir}/${sound_source_name})
  if(NOT EXISTS ${sound_source})
    message(FATAL_ERROR "${sound_table}:${sound_line}: error: sound ${sound_id}: "
                        "its description ${sound_source_name} does not exist")
  endif()
  set(sound_output ${LUMORA_RES_DIR}/${sound_file})
  get_filename_component(sound_output_dir ${sound_output} DIRECTORY)
  add_custom_command(
    OUTPUT ${sound_output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sound_output_dir}
    COMMAND lumora_synth render ${sound_source} ${sound_output}
    DEPENDS ${sound_source} lumora_synth
    COMMENT "Sound ${sound_id}: ${sound_file}"
    VERBATIM)
  list(APPEND sound_outputs ${sound_output})
endforeach()

add_custom_command(
  OUTPUT ${LUMORA_RES_DIR}/sounds.plist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_RES_DIR}
  COMMAND lumora_synth table ${sound_table} ${LUMORA_RES_DIR}/sounds.plist
  DEPENDS ${sound_table} lumora_synth
  COMMENT "Sound table sounds.plist"
  VERBATIM)
add_custom_target(lumora_sounds DEPENDS ${LUMORA_RES_DIR}/sounds.plist ${sound_outputs})
add_dependencies(lumora_assets lumora_sounds)
