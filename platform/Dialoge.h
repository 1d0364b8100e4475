#pragma once

#include <map>

#include <QDir>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

// Every modal interaction of a command goes through this interface: app/ shows Qt dialogs,
// tests script the answers and read back what was shown.
struct DateiDialog {
    // Braced as the commands write it: {titel, filter, index, endung, vorschlag[, art]}.
    DateiDialog(QString titel_ = {}, QString filterListe_ = {}, int filterIndex_ = 1, QString standardEndung_ = {},
                QString vorschlag_ = {}, QString art_ = {})
        : titel(std::move(titel_)), filterListe(std::move(filterListe_)), filterIndex(filterIndex_),
          standardEndung(std::move(standardEndung_)), vorschlag(std::move(vorschlag_)), art(std::move(art_))
    { }
    QString titel;
    QString filterListe; // "Beschreibung|*.xml|..." as the commands name them
    int filterIndex = 1; // counted from 1
    QString standardEndung; // without dot
    QString vorschlag; // proposed file name (save) or folder
    QString art; // kind of file whose folder is remembered; empty: by standardEndung
};

// Where a file dialog starts: in the folder last used for its kind of file (lists, SEPA files, bank code
// files, …), else in the folder of the proposal, else in the user's documents; a save dialog proposes the
// name with the ending of what is saved ("liste2b.csv" becomes "liste2b.xml" for a SEPA file).
class DialogOrdner {
public:
    explicit DialogOrdner(QString standardOrdner) : m_standard(std::move(standardOrdner)) { }
    struct Start {
        QString ordner;
        QString datei; // only the name; empty for none
    };
    Start start(const DateiDialog& dialog, bool speichern) const;
    // The folder of a chosen file becomes the start for its kind.
    void gewaehlt(const DateiDialog& dialog, const QString& datei);
    static QString art(const DateiDialog& dialog);

    // The folders remembered, by kind of file: kept from one start of the program to the next.
    const std::map<QString, QString>& alle() const { return m_ordner; }
    void setzen(const QString& art, const QString& ordner) { m_ordner[art] = ordner; }

private:
    QString m_standard;
    std::map<QString, QString> m_ordner;
};

// The answer to the question before unsaved work would be thrown away.
enum class Entscheidung { Speichern, Verwerfen, Abbrechen };

class Dialoge {
public:
    explicit Dialoge(QString standardOrdner = {}) : m_ordner(std::move(standardOrdner)) { }
    virtual ~Dialoge() = default;

    // Where the file dialogs start, per kind of file.
    DialogOrdner& ordner() { return m_ordner; }

    // Error box with OK; with a help context also a "Hilfe" button that opens the help there.
    virtual void fehler(const QString& text, int hilfeKontext = 0) = 0;
    // Information box with OK.
    virtual void information(const QString& text) = 0;
    // Plain message box with OK.
    virtual void meldung(const QString& text) = 0;
    // Confirmation with Ja and Nein (and Hilfe with a context). True for Ja.
    virtual bool frage(const QString& text, int hilfeKontext = 0) = 0;
    // The same with "Nein" as the default, for a question where Enter must not do what cannot be undone.
    virtual bool frageVorgabeNein(const QString& text, int hilfeKontext = 0) = 0;
    // Before unsaved work is thrown away: "Speichern" (the default, so that Enter keeps the work), "Verwerfen"
    // and "Abbrechen" (Escape).
    virtual Entscheidung speichernFrage(const QString& text) = 0;
    // Findings to read and copy (the list check): a summary, then one line each.
    virtual void befundListe(const QString& titel, const QString& zusammenfassung, const QStringList& zeilen) = 0;
    // Input box; empty optional when cancelled.
    virtual std::optional<QString> eingabe(const QString& titel, const QString& aufforderung, const QString& vorschlag)
        = 0;
    virtual std::optional<QString> dateiOeffnen(const DateiDialog& dialog) = 0;
    virtual QStringList dateienOeffnen(const DateiDialog& dialog) = 0;
    // Asks before overwriting an existing file.
    virtual std::optional<QString> dateiSpeichern(const DateiDialog& dialog) = 0;
    // Folder choice (the working-directory dialog); empty optional when cancelled.
    virtual std::optional<QString> ordnerWaehlen(const QString& titel, const QString& start) = 0;
    virtual void hilfe(int kontext) = 0;
    // Opens the file with the desktop's program for its kind (a workbook with the spreadsheet program).
    // False when no program opened it.
    virtual bool dateiAnzeigen(const QString& pfad) = 0;

protected:
    DialogOrdner m_ordner;
};

// Answers from a script, in order; records everything shown. An interaction without a scripted answer
// counts as cancelled (No, no file, no input), so a forgotten answer never blocks a test.
class SkriptDialoge : public Dialoge {
public:
    struct Eintrag {
        QString
            art; // "fehler", "information", "meldung", "frage", "eingabe", "oeffnen", "speichern", "ordner", "hilfe", "anzeigen"
        QString text; // message, prompt or dialog title
        int hilfeKontext = 0;
        QString vorschlag;
        int filterIndex = 0;
        QString standardEndung;
        QString ordner; // file dialogs: the folder they start in
        QStringList zeilen; // a list of findings
        bool vorgabeNein = false; // a question whose default button is "Nein"
    };

    SkriptDialoge() : Dialoge(QDir::homePath()) { }

    // Ja to a question; to the question before unsaved work is lost, true is "Verwerfen", false "Abbrechen".
    void antworte(bool ja) { m_antworten.emplace_back(ja); }
    void antworte(Entscheidung e) { m_antworten.emplace_back(e); }
    void antworte(const QString& text) { m_antworten.emplace_back(text); }
    void antworteAbbrechen() { m_antworten.emplace_back(std::monostate{}); }
    void antworteDateien(const QStringList& dateien) { m_antworten.emplace_back(dateien); }

    const std::vector<Eintrag>& protokoll() const { return m_protokoll; }
    // Texts of the boxes shown, of one kind or of all.
    QStringList texte(const QString& art = {}) const;
    void leeren() { m_protokoll.clear(); }
    bool antwortenOffen() const { return !m_antworten.empty(); }

    void fehler(const QString& text, int hilfeKontext = 0) override;
    void information(const QString& text) override;
    void meldung(const QString& text) override;
    bool frage(const QString& text, int hilfeKontext = 0) override;
    // Recorded as a "frage" with vorgabeNein set.
    bool frageVorgabeNein(const QString& text, int hilfeKontext = 0) override;
    // Recorded as a "frage"; unscripted: Abbrechen.
    Entscheidung speichernFrage(const QString& text) override;
    // Recorded as a "liste" with the summary as its text.
    void befundListe(const QString& titel, const QString& zusammenfassung, const QStringList& zeilen) override;
    std::optional<QString> eingabe(const QString& titel, const QString& aufforderung,
                                   const QString& vorschlag) override;
    // The file dialogs start and remember their folders as the program's do.
    std::optional<QString> dateiOeffnen(const DateiDialog& dialog) override;
    QStringList dateienOeffnen(const DateiDialog& dialog) override;
    std::optional<QString> dateiSpeichern(const DateiDialog& dialog) override;
    std::optional<QString> ordnerWaehlen(const QString& titel, const QString& start) override;
    void hilfe(int kontext) override;
    // Answered by antworte(bool); unscripted: no program opened it.
    bool dateiAnzeigen(const QString& pfad) override;

private:
    using Antwort = std::variant<std::monostate, bool, QString, QStringList, Entscheidung>;
    void dateiDialog(const DateiDialog& d, bool speichern);
    Antwort naechste();
    std::optional<QString> naechsterText();
    std::deque<Antwort> m_antworten;
    std::vector<Eintrag> m_protokoll;
};
