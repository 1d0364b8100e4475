# Script mode: writes QUELLE holding the bytes of DATEI as the array SYMBOL.
file(READ "${DATEI}" hex HEX)
string(LENGTH "${hex}" n)
math(EXPR groesse "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${QUELLE}" "#include <cstddef>\nextern const unsigned char ${SYMBOL}[] = {\n${bytes}0x00};\nextern const std::size_t ${SYMBOL}_groesse = ${groesse};\n")
