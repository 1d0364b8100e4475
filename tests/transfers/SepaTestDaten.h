#pragma once

#include "platform/TextDatei.h"
#include "platform/XmlAnsicht.h"
#include "tests/hilfe/Golden.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the writer's tests share: a fixed moment in a fixed zone, and a complete originator.
inline const QDateTime kJetzt(QDate(2024, 1, 31), QTime(14, 30, 5), Qt::OffsetFromUTC, 3600);

inline AuftraggeberDaten auftraggeber()
{
    AuftraggeberDaten a;
    a.name = QStringLiteral("Stadtwerke Beispielstadt GmbH");
    a.iban = QStringLiteral("DE02120300000000202051");
    a.bic = QStringLiteral("BYLADEM1001");
    a.paymentInfoId = QStringLiteral("LOHN-2024-01");
    a.ausfuehrungsDatum = QStringLiteral("02.02.2024");
    // Given, so that the golden files stay fixed; left empty, every message gets a new one.
    a.nachrichtenId = QStringLiteral("MES-ID-20240131143005");
    return a;
}

// The writer's golden files lie in tests/data/sepa.
inline void vergleicheMitGolden(const QByteArray& ist, const QString& name)
{
    testhilfe::vergleicheMitGolden(ist, QStringLiteral(VELDRA_TESTDATEN "/sepa"), name);
}

// The message of the list as the writer makes it at kJetzt, saved and read back: the bytes the bank gets. The
// command line streams the same message into its file; with the IDs given (else each message gets new ones),
// its bytes must be these.
inline QByteArray gespeichert(UeberweisungsListe& l, AuftraggeberDaten a)
{
    AuftraggeberDaten gestroemtFuer = a;
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(l, a, ansicht, kJetzt);
    QTemporaryDir dir;
    ansicht.dateiSpeichern(dir.filePath("x.xml"));
    const QByteArray datei = dateiLesen(dir.filePath("x.xml"));
    if (!gestroemtFuer.paymentInfoId.isEmpty() && !gestroemtFuer.nachrichtenId.isEmpty()) {
        QByteArray gestroemt;
        sepaNachrichtStroemen(
            l, gestroemtFuer, "\r\n", [&](QByteArrayView teil) { gestroemt += teil; }, kJetzt);
        EXPECT_EQ(gestroemt, datei);
    }
    return datei;
}
