#pragma once

// Builds workbook fixtures for the tests: a stored zip of XML parts (for what only hand-written XML shows:
// inline strings, formulas without a value), and a compound document around a named stream (for .xls records
// written byte by byte and for password-protected workbooks).

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>
#include <zlib.h>

namespace helfer {

inline void le16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8 & 0xff));
}
inline void le32(QByteArray& b, quint32 v)
{
    le16(b, v & 0xffff);
    le16(b, v >> 16);
}

// Raw deflate, as a zip packs its members.
inline QByteArray gepackt(const QByteArray& daten)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray aus(qsizetype(deflateBound(&s, uLong(daten.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.constData()));
    s.avail_in = uInt(daten.size());
    s.next_out = reinterpret_cast<Bytef*>(aus.data());
    s.avail_out = uInt(aus.size());
    deflate(&s, Z_FINISH);
    aus.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return aus;
}

// A member of a zip: stored, or packed, and the size its directory entry claims (its real one unless given).
struct ZipTeil {
    QByteArray name, inhalt;
    bool packen = false;
    qint64 angegeben = -1;
};

// A zip archive of these members.
inline QByteArray zipTeile(const std::vector<ZipTeil>& teile)
{
    QByteArray aus, verzeichnis;
    for (const ZipTeil& t : teile) {
        const QByteArray& name = t.name;
        const QByteArray daten = t.packen ? gepackt(t.inhalt) : t.inhalt;
        const quint32 groesse = quint32(t.angegeben >= 0 ? t.angegeben : t.inhalt.size());
        const quint32 methode = t.packen ? 8 : 0;
        const quint32 crc
            = quint32(crc32(0, reinterpret_cast<const Bytef*>(t.inhalt.constData()), uInt(t.inhalt.size())));
        const quint32 lokal = quint32(aus.size());
        le32(aus, 0x04034b50);
        le16(aus, 20);
        le16(aus, 0);
        le16(aus, methode);
        le32(aus, 0);
        le32(aus, crc);
        le32(aus, quint32(daten.size()));
        le32(aus, groesse);
        le16(aus, quint32(name.size()));
        le16(aus, 0);
        aus += name;
        aus += daten;
        le32(verzeichnis, 0x02014b50);
        le16(verzeichnis, 20);
        le16(verzeichnis, 20);
        le16(verzeichnis, 0);
        le16(verzeichnis, methode);
        le32(verzeichnis, 0);
        le32(verzeichnis, crc);
        le32(verzeichnis, quint32(daten.size()));
        le32(verzeichnis, groesse);
        le16(verzeichnis, quint32(name.size()));
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le32(verzeichnis, 0);
        le32(verzeichnis, lokal);
        verzeichnis += name;
    }
    const quint32 start = quint32(aus.size());
    aus += verzeichnis;
    le32(aus, 0x06054b50);
    le16(aus, 0);
    le16(aus, 0);
    le16(aus, quint32(teile.size()));
    le16(aus, quint32(teile.size()));
    le32(aus, quint32(verzeichnis.size()));
    le32(aus, start);
    le16(aus, 0);
    return aus;
}

// A zip archive whose members are stored, not compressed.
inline QByteArray zip(const std::vector<std::pair<QByteArray, QByteArray>>& eintraege)
{
    std::vector<ZipTeil> teile;
    for (const auto& [name, inhalt] : eintraege)
        teile.push_back({name, inhalt});
    return zipTeile(teile);
}

// The parts of a minimal .xlsx around the XML of its first worksheet.
inline std::vector<ZipTeil> xlsxTeile(const QByteArray& blattDaten, const QByteArray& texte = {},
                                      const QByteArray& stile = {}, const QByteArray& mappenEigenschaften = {})
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rns = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray typ = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::vector<ZipTeil> teile;
    teile.push_back({"xl/workbook.xml",
                     "<?xml version=\"1.0\"?><workbook " + ns + " " + rns + ">" + mappenEigenschaften
                         + "<sheets><sheet name=\"Lohn\" sheetId=\"1\" r:id=\"rId1\"/>"
                           "<sheet name=\"Anderes\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"});
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId2\" Type=\""
        + typ
        + "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
          "<Relationship Id=\"rId1\" Type=\""
        + typ + "worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>";
    if (!texte.isEmpty()) {
        rels += "<Relationship Id=\"rId3\" Type=\"" + typ + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        teile.push_back({"xl/sharedStrings.xml", "<sst " + ns + ">" + texte + "</sst>"});
    }
    if (!stile.isEmpty()) {
        rels += "<Relationship Id=\"rId4\" Type=\"" + typ + "styles\" Target=\"styles.xml\"/>";
        teile.push_back({"xl/styles.xml", "<styleSheet " + ns + ">" + stile + "</styleSheet>"});
    }
    teile.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    teile.push_back({"xl/worksheets/sheet1.xml", "<worksheet " + ns + ">" + blattDaten + "</worksheet>"});
    teile.push_back({"xl/worksheets/sheet2.xml",
                     "<worksheet " + ns
                         + "><sheetData><row r=\"1\"><c r=\"A1\" "
                           "t=\"inlineStr\"><is><t>falsch</t></is></c></row></sheetData></worksheet>"});
    return teile;
}

// The member of that name.
inline ZipTeil& teil(std::vector<ZipTeil>& teile, const QByteArray& name)
{
    for (ZipTeil& t : teile)
        if (t.name == name)
            return t;
    throw std::out_of_range(name.toStdString());
}

// A minimal .xlsx around the XML of its first worksheet.
inline QByteArray xlsx(const QByteArray& blattDaten, const QByteArray& texte = {}, const QByteArray& stile = {},
                       const QByteArray& mappenEigenschaften = {})
{
    return zipTeile(xlsxTeile(blattDaten, texte, stile, mappenEigenschaften));
}

// A compound document (512-byte sectors) holding one stream of that name, padded to at least 4096 bytes so
// that it lives in ordinary sectors.
inline QByteArray verbund(const QString& name, QByteArray strom)
{
    if (strom.size() < 4096)
        strom.append(4096 - strom.size(), '\0');
    strom.append((512 - strom.size() % 512) % 512, '\0');
    const quint32 groesse = quint32(strom.size());
    const quint32 stromSektoren = quint32(strom.size() / 512);
    // Sector 0: allocation table, sector 1: directory, then the stream.
    QByteArray kopf("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    kopf.append(16, '\0');
    le16(kopf, 0x3E);
    le16(kopf, 3);
    le16(kopf, 0xFFFE);
    le16(kopf, 9);
    le16(kopf, 6);
    kopf.append(6, '\0');
    le32(kopf, 0);
    le32(kopf, 1);
    le32(kopf, 1);
    le32(kopf, 0);
    le32(kopf, 4096);
    le32(kopf, 0xFFFFFFFE);
    le32(kopf, 0);
    le32(kopf, 0xFFFFFFFE);
    le32(kopf, 0);
    le32(kopf, 0); // the allocation table is sector 0
    for (int i = 1; i < 109; ++i)
        le32(kopf, 0xFFFFFFFF);
    QByteArray fat;
    le32(fat, 0xFFFFFFFD);
    le32(fat, 0xFFFFFFFE);
    for (quint32 i = 0; i < stromSektoren; ++i)
        le32(fat, i + 1 < stromSektoren ? i + 3 : 0xFFFFFFFE);
    fat.append(512 - fat.size(), '\xFF');
    const auto eintrag = [](const QString& n, int art, quint32 start, quint32 laenge, quint32 kind) {
        QByteArray e;
        for (QChar c : n)
            le16(e, c.unicode());
        le16(e, 0);
        e.append(64 - e.size(), '\0');
        le16(e, quint32(2 * n.size() + 2));
        e.append(char(art));
        e.append(char(1));
        le32(e, 0xFFFFFFFF);
        le32(e, 0xFFFFFFFF);
        le32(e, kind);
        e.append(36, '\0');
        le32(e, start);
        le32(e, laenge);
        le32(e, 0);
        return e;
    };
    QByteArray verzeichnis
        = eintrag(QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0, 1) + eintrag(name, 2, 2, groesse, 0xFFFFFFFF);
    verzeichnis.append(512 - verzeichnis.size(), '\0');
    return kopf + fat + verzeichnis + strom;
}

// One BIFF record.
inline QByteArray satz(quint32 typ, const QByteArray& daten)
{
    QByteArray s;
    le16(s, typ);
    le16(s, quint32(daten.size()));
    return s + daten;
}

} // namespace helfer
