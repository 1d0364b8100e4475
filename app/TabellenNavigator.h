#pragma once

#include <QWidget>

class Dialoge;
class QTableView;
class QToolButton;
class Tabelle;
class TabellenModell;

// The navigator bar under a store grid: first, previous, next, last, insert, delete, edit, post, cancel and
// refresh, each a button with its hint. The buttons follow the table's cursor and mode; posting and deleting
// reach the table at once and set its changed flag there, so the shutdown saves them.
class TabellenNavigator : public QWidget {
    Q_OBJECT
public:
    // name: the object name; the buttons are called name + "Erster", "Zurueck", "Weiter", "Letzter",
    // "Einfuegen", "Loeschen", "Bearbeiten", "Speichern", "Abbrechen", "Aktualisieren".
    TabellenNavigator(const QString& name, TabellenModell& modell, QTableView& grid, Dialoge& dialoge,
                      QWidget* eltern = nullptr);

    QToolButton* knopf(const QString& art) const;

public slots:
    void zustandAnzeigen();

signals:
    // After a post or a delete through the bar.
    void geaendert();

private:
    QString datensatzBeschreibung() const;
    QToolButton* neuerKnopf(const QString& art, const QString& hinweis);
    void schritt(void (Tabelle::*aktion)());
    // Edits in the grid's open editor reach the table before a button acts.
    void editorSchliessen();
    void einfuegen();
    void loeschen();
    void bearbeiten();
    void speichern();
    void abbrechen();

    TabellenModell& m_modell;
    Tabelle& m_tabelle;
    QTableView& m_grid;
    Dialoge& m_dialoge;
    QToolButton *m_erster, *m_zurueck, *m_weiter, *m_letzter, *m_einfuegen, *m_loeschen, *m_bearbeiten, *m_speichern,
        *m_abbrechen, *m_aktualisieren;
};
