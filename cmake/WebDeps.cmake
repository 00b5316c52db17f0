# The libraries of the web build: static archives that tools/wasm/build-libs built from
# Debian's source packages into LUMORA_WEB_PREFIX. They are named by path, since
# emscripten maps flags such as -lSDL2_mixer to its own downloadable ports, and given the
# target names the desktop build gets from pkg-config, so the engine's CMake files link
# them the same way.
if(NOT LUMORA_WEB_PREFIX OR NOT EXISTS "${LUMORA_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "LUMORA_WEB_PREFIX must name the prefix tools/wasm/build-libs printed")
endif()

function(lumora_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPENDS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib IN LISTS ARG_LIBS)
    set(file "${LUMORA_WEB_PREFIX}/lib/lib${lib}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "web library missing: ${file}")
    endif()
    list(APPEND files "${file}")
  endforeach()
  set(includes "${LUMORA_WEB_PREFIX}/include")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${LUMORA_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${files};${ARG_DEPENDS}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_OPTIONS "${ARG_OPTIONS}")
endfunction()

lumora_web_library(lumora_web_zlib LIBS z)
lumora_web_library(lumora_web_sdl2 LIBS SDL2 INCLUDES SDL2)
lumora_web_library(lumora_web_freetype LIBS freetype INCLUDES freetype2 DEPENDS lumora_web_zlib)
lumora_web_library(lumora_web_png LIBS png16 DEPENDS lumora_web_zlib)
lumora_web_library(lumora_web_jpeg LIBS jpeg)
lumora_web_library(lumora_web_vorbis LIBS vorbisfile vorbis ogg)

lumora_web_library(PkgConfig::SDL2 DEPENDS lumora_web_sdl2)
lumora_web_library(PkgConfig::AUDIO_SDL2 DEPENDS lumora_web_sdl2)
lumora_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image
  DEPENDS lumora_web_png lumora_web_jpeg lumora_web_sdl2)
lumora_web_library(PkgConfig::AUDIO_SDL2_MIXER LIBS SDL2_mixer
  DEPENDS lumora_web_vorbis lumora_web_sdl2)
lumora_web_library(PkgConfig::TEXT_SDL2_TTF LIBS SDL2_ttf DEPENDS lumora_web_freetype lumora_web_sdl2)
# build-libs builds ICU without its versioned symbol names; its users say so too.
lumora_web_library(PkgConfig::TEXT_ICU_UC LIBS icuuc icudata OPTIONS -DU_DISABLE_RENAMING=1)
lumora_web_library(PkgConfig::PLIST LIBS plist-2.0)
lumora_web_library(SQLite::SQLite3 LIBS sqlite3)
lumora_web_library(nlohmann_json::nlohmann_json)
