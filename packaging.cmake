# The Debian package: cmake --build ... && cpack -G DEB (scripts/package.sh).
set(CPACK_PACKAGE_NAME bitlayout)
set(CPACK_PACKAGE_VENDOR "The bitlayout developers")
set(CPACK_PACKAGE_CONTACT "The bitlayout developers <bitlayout@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "See how numbers are stored in memory, bit by bit")
# The extended description as Debian shows it: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A teaching program that shows how numbers of nine types (Single, Real,
Double, Extended, Byte, ShortInt, Word, Integer, LongInt) are stored in
memory, bit by bit, with exercises in reading the bits. Includes the
command-line companion bitlayout-cli.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies from the libraries the programs link
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2 | fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
