#include "app/WidgetHelfer.h"

#include "platform/Tabelle.h"
#include "stores/Empfaengerspeicher.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

QString heuteAlsText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

// Columns as wide as their content; when that is wider than the grid, the widest columns give way (down to a
// readable width) so that every column stays in view without scrolling sideways.
void spaltenEinpassen(QTableView* grid)
{
    QHeaderView* kopf = grid->horizontalHeader();
    grid->resizeColumnsToContents();
    const int verfuegbar = grid->viewport()->width();
    if (verfuegbar <= 0)
        return;
    int summe = 0;
    for (int s = 0; s < kopf->count(); ++s)
        summe += kopf->sectionSize(s);
    // First the long texts give way down to 150 pixels, where a bank name or place still reads as such; only
    // when that is not enough, further.
    for (const int mindestens : {150, 80}) {
        while (summe > verfuegbar) {
            int breiteste = -1, zweite = mindestens;
            for (int s = 0; s < kopf->count(); ++s) {
                if (kopf->isSectionHidden(s))
                    continue;
                if (breiteste < 0 || kopf->sectionSize(s) > kopf->sectionSize(breiteste)) {
                    if (breiteste >= 0)
                        zweite = std::max(zweite, kopf->sectionSize(breiteste));
                    breiteste = s;
                } else
                    zweite = std::max(zweite, kopf->sectionSize(s));
            }
            const int aktuell = breiteste < 0 ? 0 : kopf->sectionSize(breiteste);
            if (aktuell <= mindestens)
                break;
            int ziel = std::max({mindestens, zweite, aktuell - (summe - verfuegbar)});
            if (ziel >= aktuell)
                ziel = aktuell - 1; // two columns of the same width take turns
            kopf->resizeSection(breiteste, ziel);
            summe -= aktuell - ziel;
        }
    }
}

class EinpassenBeiGroesse : public QObject {
public:
    // Watches the viewport: its size is the room the columns have, and it changes after the grid's own.
    explicit EinpassenBeiGroesse(QTableView* grid) : QObject(grid), m_grid(grid) { }
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Resize)
            spaltenEinpassen(m_grid);
        return false;
    }

private:
    QTableView* m_grid;
};

} // namespace

void datenbankGridEinrichten(QTableView* grid)
{
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->verticalHeader()->hide();
    // Every column as wide as its content: a stretched last column would carry its heading to the far right.
    grid->horizontalHeader()->setStretchLastSection(false);
    spaltenEinpassen(grid);
    // New content (an import, a load) gets its columns fitted again; Qt samples the first rows only.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] { spaltenEinpassen(grid); });
    grid->viewport()->installEventFilter(new EinpassenBeiGroesse(grid));
}

void filterPanelAnzeigen(QPushButton* panel, const Tabelle& tabelle)
{
    panel->setText(filterPanelText(tabelle));
    panel->setEnabled(tabelle.filterAktiv());
    panel->setStyleSheet(
        tabelle.filterAktiv() ? QStringLiteral("QPushButton { background-color: yellow; color: black; }") : QString());
}

QAction* menueEintrag(QMenu* menue, const char* name, const QString& text, bool aktiv)
{
    QAction* aktion = menue->addAction(text);
    aktion->setObjectName(QString::fromLatin1(name));
    aktion->setEnabled(aktiv);
    return aktion;
}
