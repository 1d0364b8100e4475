/*
 * Builds datapacket files byte by byte for the tests. Field descriptions, table parameters and
 * rows each collect in their own buffer, and bytes() joins them behind a fixed header. Every
 * integer goes out little-endian through u8 to u64, so u16(0x1234) appends 0x34 and then 0x12.
 * Callers declare the fields with feld or its shortcuts before adding rows with zeile, and each
 * row's values must follow the declared field order. The free functions below give the recipient
 * and ordering-party layouts in that form.
 */
#pragma once

#include "platform/Win1252.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstring>
#include <optional>

// A small writer of datapacket files for the tests: the legacy program's file form, built from the format
// description and cross-checked against a hand-commented file in DatapacketLeserTest.
class DatapacketSchreiber {
public:
    static void u8(QByteArray& b, quint8 w) { b.append(char(w)); }
    static void u16(QByteArray& b, quint16 w) { b.append(char(w & 0xFF)).append(char(w >> 8)); }
    static void u32(QByteArray& b, quint32 w)
    {
        u16(b, quint16(w));
        u16(b, quint16(w >> 16));
    }
    static void u64(QByteArray& b, quint64 w)
    {
        u32(b, quint32(w));
        u32(b, quint32(w >> 32));
    }

    // A parameter: name, size, type word and the value bytes as stored.
    static QByteArray parameter(const QByteArray& name, quint16 groesse, quint16 typ, const QByteArray& wert)
    {
        QByteArray b;
        u8(b, quint8(name.size()));
        b += name;
        u16(b, groesse);
        u16(b, typ);
        // Layout is name length byte, name, size, type word, then the value bytes unchanged; no
        // value length is added, so wert must already carry any prefix it needs.
        return b + wert;
    }
    static QByteArray subtyp(const QByteArray& s)
    {
        QByteArray w;
        u16(w, quint16(s.size() + 1)); // the prefix counts the trailing NUL
        // For "Money" the value is the prefix 06 00, the five letters and a NUL: eight bytes.
        return parameter("SUBTYPE", 2, 0x49, w + s + '\0');
    }
    static QByteArray breite(quint16 n)
    {
        QByteArray w;
        u16(w, n);
        return parameter("WIDTH", 2, 2, w);
    }

    // Each description is name length, name, size, type, attribute word and parameter count,
    // followed by the ready-built parameters; m_feldAnzahl counts descriptions for the header.
    void feld(const QByteArray& name, quint16 groesse, quint16 typ, quint16 attribute = 0,
              const QList<QByteArray>& parameter = {})
    {
        u8(m_felder, quint8(name.size()));
        m_felder += name;
        u16(m_felder, groesse);
        u16(m_felder, typ);
        u16(m_felder, attribute);
        u16(m_felder, quint16(parameter.size()));
        for (const QByteArray& p : parameter)
            m_felder += p;
        ++m_feldAnzahl;
    }
    // The shortcuts fix size and type per kind: integers take 4 bytes, money 8 bytes, and text has
    // size 1 with its width as a parameter.
    void autoInc(const QByteArray& name) { feld(name, 4, 1, 0x02, {subtyp("Autoinc")}); }
    void ganzzahl(const QByteArray& name) { feld(name, 4, 1); }
    void text(const QByteArray& name, quint16 b) { feld(name, 1, 0x49, 0, {breite(b)}); }
    void geld(const QByteArray& name) { feld(name, 8, 4, 0, {subtyp("Money")}); }

    // A value as stored; no bytes: null, or with frei "not assigned".
    struct Wert {
        std::optional<QByteArray> bytes;
        bool frei = false;
    };
    static Wert i32(qint32 w)
    {
        QByteArray b;
        u32(b, quint32(w));
        return {b};
    }
    static Wert d(double w)
    {
        quint64 x;
        // memcpy moves the double's bit pattern into an integer unchanged, so u64 writes the
        // stored bytes of the double little-endian.
        std::memcpy(&x, &w, 8);
        QByteArray b;
        u64(b, x);
        return {b};
    }
    static Wert s(const QString& t)
    {
        QByteArray p = inWin1252(t);
        QByteArray b;
        // A length byte, then the Win1252 bytes of the text; an empty text is the single byte 0.
        u8(b, quint8(p.size()));
        return {b + p};
    }
    static Wert null() { return {}; }
    static Wert nichtZugewiesen() { return {std::nullopt, true}; }

    void zeile(const QList<Wert>& werte, quint8 status = 0)
    {
        u8(m_zeilen, status);
        // Two state bits per value, four values per byte: 13 values need (13+3)/4 = 4 bytes, and
        // value 5 sits in byte 1 at shift 2. State 0 has bytes, 1 is null, 2 is not assigned; only
        // values with bytes add to the data after the bits.
        QByteArray bits((werte.size() + 3) / 4, '\0');
        QByteArray daten;
        for (qsizetype i = 0; i < werte.size(); ++i) {
            const int st = werte[i].bytes ? 0 : werte[i].frei ? 2 : 1;
            bits[i / 4] = char(quint8(bits[i / 4]) | (st << (2 * (i % 4))));
            if (werte[i].bytes)
                daten += *werte[i].bytes;
        }
        m_zeilen += bits + daten;
        ++m_zeilenAnzahl;
    }
    // (row, earlier row or 0, kind) triples, rows from 1.
    void aenderungsprotokoll(const QList<quint32>& tripel)
    {
        QByteArray w;
        // The count written is the number of values in the list, three per triple, and the
        // parameter is kept among the table parameters written after the field descriptions.
        u32(w, quint32(tripel.size()));
        for (quint32 t : tripel)
            u32(w, t);
        m_paket.append(parameter("CHANGE_LOG", 4, 0x82, w));
    }

    QByteArray bytes() const
    {
        // Metadata is the field descriptions, then the number of table parameters as a u16, then
        // the parameters themselves.
        QByteArray meta = m_felder;
        u16(meta, quint16(m_paket.size()));
        for (const QByteArray& p : m_paket)
            meta += p;
        QByteArray b;
        // The header written here is 4+2+2+4+2+4+4+2 = 24 bytes, so its last word, 24 plus the
        // metadata length, is the offset at which the rows begin.
        u32(b, 0xBDE01996);
        u16(b, 1);
        u16(b, 0);
        u32(b, 24);
        u16(b, quint16(m_feldAnzahl));
        u32(b, quint32(m_zeilenAnzahl));
        u32(b, 3);
        u16(b, quint16(24 + meta.size()));
        return b + meta + m_zeilen;
    }

private:
    QByteArray m_felder, m_zeilen;
    QList<QByteArray> m_paket;
    int m_feldAnzahl = 0, m_zeilenAnzahl = 0;
};

// The legacy recipient file's fields.
inline void empfaengerFelder(DatapacketSchreiber& w)
{
    w.autoInc("ID");
    w.text("Empfaenger", 27);
    w.ganzzahl("BLZ");
    w.text("KtoNr", 10);
    w.geld("Betrag");
    w.text("Text", 5);
    for (int i = 1; i <= 6; ++i)
        w.text("VerwZweck" + QByteArray::number(i), 27);
    w.ganzzahl("Nummer");
}

// One legacy recipient with the six remittance lines given (missing ones null).
struct AltEmpfaenger {
    QString name;
    // Defaults let a test set only the members it checks.
    qint32 blz = 37040044;
    QString kto = QStringLiteral("532013000");
    double betrag = 100;
    QString text;
    QStringList zweck;
    qint32 nummer = 0;
};
inline void empfaengerZeile(DatapacketSchreiber& w, const AltEmpfaenger& e, qint32 id, quint8 status = 0)
{
    using S = DatapacketSchreiber;
    // Values follow the order empfaengerFelder declares: ID, name, BLZ, account, amount, text, six
    // remittance lines, number. A null text becomes a null value, while an empty but non-null text
    // is written as a zero-length string.
    QList<S::Wert> werte{S::i32(id),  S::s(e.name),   S::i32(e.blz),
                         S::s(e.kto), S::d(e.betrag), e.text.isNull() ? S::null() : S::s(e.text)};
    // With two lines in zweck, lines three to six are null.
    for (int i = 0; i < 6; ++i)
        werte << (i < e.zweck.size() ? S::s(e.zweck[i]) : S::null());
    werte << S::i32(e.nummer);
    w.zeile(werte, status);
}

// Fields of the ordering party's file, declared through the same shortcuts as the recipient
// fields.
inline void auftraggeberFelder(DatapacketSchreiber& w)
{
    w.autoInc("AIndex");
    w.ganzzahl("ANummer");
    w.text("AName", 27);
    w.text("AOrt", 27);
    w.ganzzahl("ABLZ");
    w.text("AKtoNr", 10);
}
