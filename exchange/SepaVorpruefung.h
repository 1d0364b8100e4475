#pragma once

#include <QByteArrayView>
#include <array>

// The three layouts the import tells apart by the file's lines. They are read alike (by element path);
// the layout still decides a few outcomes: see sepaUebernehmen.
enum class SepaLayout { Zeilen, EineZeile, Container };

// What the import learns from a file's bytes besides the XML: the recognition test, the layout, the
// container's hash line and whether the bytes are UTF-8. Fed piece by piece, so that a file need not
// be in memory as a whole; every answer is the same however the bytes are cut into pieces.
// Lines end at CR LF, LF or CR.
class SepaVorpruefung {
public:
    // utf8Pruefen: follow whether the bytes are well-formed UTF-8 (only needed when the file is read as UTF-8).
    explicit SepaVorpruefung(bool utf8Pruefen = true);

    void weiter(QByteArrayView stueck);
    // The end of the file: a UTF-8 sequence left open makes the bytes no UTF-8.
    void ende();

    // The upper-cased first line contains "<?XML VERSION=". Decided once it was found, the first line has
    // ended or the file has ended.
    bool istSepaDatei() const { return m_muster[Erkennung].gefunden; }
    bool erkennungEntschieden() const { return m_muster[Erkennung].gefunden || m_zeile > 0 || m_ende; }

    // Exactly one line (a final line break makes a second, empty one): single-line; "CONTAINER" in one of
    // the first five lines: container; otherwise one element per line. Final after ende().
    SepaLayout layout() const;
    // Some line, upper-cased, contains "HASHALGORITHM" (a container is read from the line after it).
    bool hashZeile() const { return m_muster[Hash].gefunden; }
    // Well-formed UTF-8 so far: no stray continuation bytes, no overlong forms, no surrogates, nothing
    // beyond U+10FFFF.
    bool utf8() const { return m_utf8; }

    // Nothing left to learn from further bytes.
    bool fertig() const;

private:
    enum { Erkennung, Container, Hash, kMuster };
    struct Muster {
        const char* text;
        int laenge;
        std::array<unsigned char, 16> rueckfall; // KMP failure function
        int stand = 0; // characters matched so far on this line
        bool gefunden = false;
    };
    bool musterAktiv(int m) const;
    void zeilenStueck(const unsigned char* p, const unsigned char* e);
    void utf8Stueck(const unsigned char* p, const unsigned char* e);

    std::array<Muster, kMuster> m_muster;
    int m_zeile = 0; // index of the current line, counted up to 5
    bool m_nachCr = false; // the last byte was a CR: a LF now ends no further line
    bool m_ende = false;

    bool m_utf8Pruefen;
    bool m_utf8 = true;
    int m_folge = 0; // continuation bytes still expected
    unsigned char m_min = 0x80, m_max = 0xBF; // range of the next continuation byte
};
