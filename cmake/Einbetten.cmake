# veldra_einbetten(ZIEL DATEI SYMBOL): compiles the bytes of DATEI into ZIEL as
#   extern const unsigned char SYMBOL[]; extern const std::size_t SYMBOL_groesse;
# so that the program carries the file itself and needs nothing beside it at run time.
function(veldra_einbetten ziel datei symbol)
  get_filename_component(datei "${datei}" ABSOLUTE)
  set(quelle "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${quelle}"
    COMMAND ${CMAKE_COMMAND} -DDATEI=${datei} -DQUELLE=${quelle} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/EinbettenSchreiben.cmake"
    DEPENDS "${datei}" "${PROJECT_SOURCE_DIR}/cmake/EinbettenSchreiben.cmake"
    VERBATIM)
  target_sources(${ziel} PRIVATE "${quelle}")
endfunction()
