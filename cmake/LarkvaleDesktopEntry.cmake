# Run at install time: writes the desktop entry LARKVALE_ENTRY from LARKVALE_ENTRY_TEMPLATE,
# its command the installed program under the prefix given now. A path with a character the
# entry's command line reserves is quoted, then escaped once more as an entry value, with
# "%" kept from reading as a field code.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/larkvale")
if(exec MATCHES "[ \t\"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
configure_file("${LARKVALE_ENTRY_TEMPLATE}" "${LARKVALE_ENTRY}" @ONLY)
