#pragma once

#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class Tabelle;

// What the pages share in building their widgets; the pages themselves know nothing of each other.

// Today as the execution date field writes it.
QString heuteAlsText();
// The settings every store grid shares: fixed row height, no row numbers, columns fitted to new content.
void datenbankGridEinrichten(QTableView* grid);
// A filter panel: "ungefiltert", greyed, without a filter; "Filter löschen" on yellow with one.
void filterPanelAnzeigen(QPushButton* panel, const Tabelle& tabelle);
// A menu entry with its object name.
QAction* menueEintrag(QMenu* menue, const char* name, const QString& text, bool aktiv = true);
