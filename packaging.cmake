# A Debian package of the program: scramble64_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scramble64)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "scramble64")
set(CPACK_PACKAGE_CONTACT "scramble64 maintainers <maintainers@users.noreply.c-seed-6a8cee72.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a line of text into scrambled Base64 and back")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A small desktop utility with one fixed-size window: a source box, a result box,\n\
Encode and Decode. Encode writes the text's bytes, scrambled by a fixed one-byte\n\
substitution, as Base64 in 76-character lines; Decode reads them back leniently.\n\
scramble64-cli does the same for files and pipes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Chinese; without a CJK font they show as boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
