# The unit words (data/src/catalogs/unit_words.txt) built into the catalogs
# library as one string literal.
set(unit_words_source ${CMAKE_SOURCE_DIR}/data/src/catalogs/unit_words.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${unit_words_source})
file(READ ${unit_words_source} UNIT_WORDS)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/unit_words.inc CONTENT "R\"WORDS(@UNIT_WORDS@)WORDS\"\n" @ONLY)
target_include_directories(tellario_catalogs PRIVATE ${CMAKE_BINARY_DIR}/generated)
