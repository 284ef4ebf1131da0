# SPDX-License-Identifier: MIT
# Run at install time: installs the menu entry, under its own file name, with the installed
# game's full path on its Exec line, so that a prefix outside PATH works too. The prefix is
# the one given at install time (cmake --install --prefix). Expects NAKRULEN_DESKTOP_SOURCE
# (the entry with "Exec=nakrulen" and its options), NAKRULEN_DESKTOP_STAGING (a folder of
# the build tree), NAKRULEN_DESKTOP_GAMESDIR (the game's folder) and
# NAKRULEN_DESKTOP_DESTINATION (the entry's folder), the last two under the prefix unless
# absolute, to be set.
foreach(folder NAKRULEN_DESKTOP_GAMESDIR NAKRULEN_DESKTOP_DESTINATION)
  if(NOT IS_ABSOLUTE "${${folder}}")
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
  endif()
endforeach()
set(game "${NAKRULEN_DESKTOP_GAMESDIR}/nakrulen")
if(NOT game MATCHES "^[A-Za-z0-9_./+,@=:-]+$")
  if(game MATCHES "[\t\n\r]")
    message(WARNING "the install prefix has a control character; the menu entry starts "
                    "\"nakrulen\" from PATH instead")
    set(game "nakrulen")
  else()
    # A quoted argument: \ " ` $ take a backslash inside the quotes, then every backslash of
    # the string is doubled and % is written %%, as the entry's string values require.
    string(REPLACE "\\" "\\\\" game "${game}")
    string(REPLACE "\"" "\\\"" game "${game}")
    string(REPLACE "`" "\\`" game "${game}")
    string(REPLACE "$" "\\$" game "${game}")
    string(REPLACE "\\" "\\\\" game "${game}")
    string(REPLACE "%" "%%" game "${game}")
    set(game "\"${game}\"")
  endif()
endif()
file(READ "${NAKRULEN_DESKTOP_SOURCE}" entry)
# The entry's options (the menu starts the game with --low-cpu) stay after the full path.
string(REPLACE "\nExec=nakrulen " "\nExec=${game} " entry "${entry}")
get_filename_component(name "${NAKRULEN_DESKTOP_SOURCE}" NAME)
file(WRITE "${NAKRULEN_DESKTOP_STAGING}/${name}" "${entry}")
file(INSTALL DESTINATION "${NAKRULEN_DESKTOP_DESTINATION}" TYPE FILE
     FILES "${NAKRULEN_DESKTOP_STAGING}/${name}")
