/*
 * QtDialoge is the Qt side of the Dialoge interface, a QObject so that it can emit
 * hilfeAngefordert when a box or dialog asks for help. Every box and dialog it makes is parented
 * to m_eltern.
 */
#pragma once

#include "platform/Dialoge.h"

#include <QObject>

class QWidget;

// The dialog interface with Qt's boxes and file dialogs, German captions throughout.
class QtDialoge : public QObject, public Dialoge {
    Q_OBJECT
public:
    explicit QtDialoge(QWidget* eltern = nullptr);
    // Affects only boxes and dialogs opened after the call.
    void setzeEltern(QWidget* eltern) { m_eltern = eltern; }

    void fehler(const QString& text, int hilfeKontext = 0) override;
    void information(const QString& text) override;
    void meldung(const QString& text) override;
    bool frage(const QString& text, int hilfeKontext = 0) override;
    bool frageVorgabeNein(const QString& text, int hilfeKontext = 0) override;
    Entscheidung speichernFrage(const QString& text) override;
    void befundListe(const QString& titel, const QString& zusammenfassung, const QStringList& zeilen) override;
    std::optional<QString> eingabe(const QString& titel, const QString& aufforderung,
                                   const QString& vorschlag) override;
    // Each of the three file dialogs remembers the folder of the accepted file for the next dialog
    // of the same kind.
    std::optional<QString> dateiOeffnen(const DateiDialog& dialog) override;
    QStringList dateienOeffnen(const DateiDialog& dialog) override;
    std::optional<QString> dateiSpeichern(const DateiDialog& dialog) override;
    std::optional<QString> ordnerWaehlen(const QString& titel, const QString& start) override;
    void hilfe(int kontext) override;
    bool dateiAnzeigen(const QString& pfad) override;

    // "Sepa-Dateien|*.xml|csv-Dateien|*.csv" as Qt writes filters: "Sepa-Dateien (*.xml)", "csv-Dateien (*.csv)".
    static QStringList qtFilter(const QString& filterListe);

signals:
    // Emitted by hilfe(), also while a message box is still open.
    void hilfeAngefordert(int kontext);

private:
    // May be null, in which case the boxes open without a parent window.
    QWidget* m_eltern;
};
