# Run at install time: installs the desktop entry LARKVALE_ENTRY_NAME, written from
# LARKVALE_ENTRY_TEMPLATE, its command the installed program under the prefix given now. A path
# with a character the entry's command line reserves is quoted, then escaped once more as an
# entry value, with "%" kept from reading as a field code.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/larkvale")
if(exec MATCHES "[ \t\"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
# Written apart for each destination: installs into other places may run at the same time
# (a package made while the tree is installed elsewhere).
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${LARKVALE_ENTRY_WORK}/${destination}/${LARKVALE_ENTRY_NAME}")
configure_file("${LARKVALE_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${entry}")
