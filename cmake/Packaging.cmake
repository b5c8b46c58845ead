# The manual pages, the copyright and the changelog, and the Debian package
# made from the install rules by CPack (scripts/package).

# Debian wants manual pages and changelogs compressed with gzip -9n: the
# same bytes on every build, with no name or time stamp in them.
set(VD_MAN_PAGES
  "dist/vyvojove-diagramy.1|${CMAKE_INSTALL_MANDIR}/man1"
  "dist/vyvojove-diagramy.cs.1|${CMAKE_INSTALL_MANDIR}/cs/man1")
set(VD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vyvojove-diagramy)
set(compressed_files)
function(vd_compressed source output destination)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/compressed/${output})
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed/${destination}
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${gz}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  install(FILES ${gz} DESTINATION ${destination})
  set(compressed_files ${compressed_files} ${gz} PARENT_SCOPE)
endfunction()
foreach(entry IN LISTS VD_MAN_PAGES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 page)
  list(GET entry 1 destination)
  vd_compressed(${page} ${destination}/vyvojove-diagramy.1.gz ${destination})
endforeach()
vd_compressed(dist/changelog ${VD_DOC_DIR}/changelog.gz ${VD_DOC_DIR})
add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})
install(FILES dist/copyright DESTINATION ${VD_DOC_DIR})

# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vyvojove-diagramy\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

# Reproducible packages: every time stamp in the package is the time of the
# last commit (of the changelog's latest entry outside a git checkout),
# unless SOURCE_DATE_EPOCH says otherwise. CPack reads this when it runs,
# so the time follows the commits made after configuring.
set(VD_CPACK_PROJECT_CONFIG ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${VD_CPACK_PROJECT_CONFIG} "
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C \"${CMAKE_CURRENT_SOURCE_DIR}\" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES \"^[0-9]+$\")
    execute_process(COMMAND dpkg-parsechangelog -l \"${CMAKE_CURRENT_SOURCE_DIR}/dist/changelog\" -S Timestamp
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} \"\${epoch}\")
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${VD_CPACK_PROJECT_CONFIG})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vyvojove-diagramy)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Installed with DESTDIR, so that the install rules see the final prefix
# /usr (the desktop entry's Path= is filled from it), not the staging folder.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "Autoři programu Vývojové diagramy <vyvojove-diagramy@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VD_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: Wine's Tahoma and Liberation Mono, the fonts the
# window is drawn in, and the icon theme the icons are installed into.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation, hicolor-icon-theme")
# On a Wayland desktop Qt's Wayland plugin gives the window its own
# decorations; without it the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lesson on the flowchart symbols of ČSN ISO 5807")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Vývojové diagramy is a teaching program, in Czech, that presents the
symbols of flowcharts as a click-through lesson. Its window shows an
example flowchart and an introduction; each click on the lesson button
presents one symbol, highlighted and growing to full size, with its
explanation beside it.]])
include(CPack)
