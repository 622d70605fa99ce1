# The Debian package (`make package`): what `cmake --install` lays out, under /usr, made by
# CPack's DEB generator. The libraries it needs are worked out from its programs and modules
# (dpkg-shlibdeps); the rest are programs it starts and data it reads.
set(LARKVALE_PACKAGE_MAINTAINER "Larkvale developers" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personal time tracker for the desktop")
set(CPACK_PACKAGE_DESCRIPTION "\
Larkvale watches which application and window has focus and how you type, click,
scroll, listen and watch, keeps everything in one local folder, works out what each
minute was spent on and shows it as a live activity stream, trends, stats, bests,
streaks and recommendations. After you sign in through the browser, it uploads the
recorded rows to your account in batches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LARKVALE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The zone files the calendars read, and the opener of the sign-in page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, xdg-utils")
# Focused elements, document paths and web hosts come over the accessibility bus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/LarkvaleDebianScripts.cmake)
include(CPack)
