#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QListWidget;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QUrl;

// The help file is "VELDRAHilfe.rcc" in the working directory; the one in the program's data folder serves
// when the working directory has none. Empty when neither has it.
QString hilfeDatei(const QString& arbeitsverzeichnis);
QString hilfeDatei(const QString& arbeitsverzeichnis, const QString& datenOrdner);

// The help: German topics from the help file, one per context number, in one non-modal window with a
// contents list and back and forward. There is one help window for the whole program.
class HilfeFenster : public QWidget {
    Q_OBJECT
public:
    // Makes this file the help file; an empty path releases it. False when the file is missing or not a
    // help file: help requests then show a note in place of the topics.
    static bool hilfeDateiSetzen(const QString& datei);
    // The help file in use; empty when none.
    static QString hilfeDateiInGebrauch();
    // Context numbers that have a topic in the help file in use, ascending.
    static QList<int> kontexte();

    // Shows the topic of the context in the help window, creating the window on the first request; an
    // unknown context shows the contents page. The window belongs to eltern's window.
    static HilfeFenster* zeige(int kontext, QWidget* eltern = nullptr);
    // The help window, or nullptr while there is none.
    static HilfeFenster* offenesFenster();
    // At shutdown: closes the help window and releases the help file.
    static void beenden();

    void zeigeKontext(int kontext);
    void zeigeInhalt();
    // Context number of the topic shown; 0 for the contents page and for the note without help file.
    int kontext() const;
    // Title of the page shown.
    QString titel() const;

private:
    explicit HilfeFenster(QWidget* eltern);
    void nebenFenster(QWidget* anderes);
    ~HilfeFenster() override;
    void themenLaden();
    void oeffne(const QUrl& seite);
    void quelleGeaendert(const QUrl& quelle);

    QTextBrowser* m_text;
    QListWidget* m_themen;
    QToolButton* m_zurueck;
    QToolButton* m_vorwaerts;
    QSplitter* m_teiler = nullptr;
};
