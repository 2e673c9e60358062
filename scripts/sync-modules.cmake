# Brings a run-time tree "modules" up to date from the source tree:
#   cmake -DSRC=<source modules folder> -DDST=<target modules folder> -P sync-modules.cmake
#
# Shipped files (hardware definition, key names, defaults, languages, sounds,
# pictures) are replaced whenever they differ. The user's own files — the
# application settings, the profiles and the macros — are only put there when
# missing, so a rebuild or a reinstall never takes a user's changes away.
# The scene (qml/) is compiled into the program and stays out.
cmake_minimum_required(VERSION 3.21)

if(NOT SRC OR NOT DST)
  message(FATAL_ERROR "usage: cmake -DSRC=<modules> -DDST=<modules> -P sync-modules.cmake")
endif()
if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "no source tree at ${SRC}")
endif()

set(runtime_dirs setting macro i18n media img)
set(user_owned "^(setting/apConfig\\.bin|setting/p[0-9]+\\.bin|macro/.*)$")

# Copies beside the target and renames, so an interrupted run never leaves a
# half-written file that later runs would take for the user's own.
function(copy_atomically from to)
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(tmp "${to}.sync-tmp")
  file(COPY_FILE "${from}" "${tmp}" RESULT failed)
  if(failed)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "cannot copy ${from}: ${failed}")
  endif()
  file(RENAME "${tmp}" "${to}" RESULT failed)
  if(failed)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "cannot replace ${to}: ${failed}")
  endif()
endfunction()

set(added 0)
set(updated 0)
foreach(dir IN LISTS runtime_dirs)
  if(NOT IS_DIRECTORY "${SRC}/${dir}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/${dir}/*")
  foreach(rel IN LISTS files)
    get_filename_component(name "${rel}" NAME)
    if(name MATCHES "\\.sync-tmp$")
      continue()
    endif()
    set(from "${SRC}/${rel}")
    set(to "${DST}/${rel}")
    if(NOT EXISTS "${to}")
      copy_atomically("${from}" "${to}")
      math(EXPR added "${added} + 1")
    elseif(NOT rel MATCHES "${user_owned}")
      file(SHA256 "${from}" want)
      file(SHA256 "${to}" have)
      if(NOT want STREQUAL have)
        copy_atomically("${from}" "${to}")
        math(EXPR updated "${updated} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(added OR updated)
  message(STATUS "modules: ${added} added, ${updated} refreshed in ${DST}")
endif()
