/*
 * Shows the journal of created SEPA files as a table that can be sorted and filtered. Each entry
 * becomes a row of ten cells; each cell shows formatted text and keeps a separate value under
 * kSortierRolle, which the proxy sorts by. The filter box narrows the proxy across all columns,
 * and the count label and the print button follow the rows shown. The folder button opens the
 * folder of the selected row's file, and printing takes the rows shown in their current order.
 */
#include "app/ProtokollDialog.h"

#include "ui_ProtokollDialog.h"

#include "app/Befehl.h"
#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "printing/DatenbankDruck.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

// What a column sorts by: the moment, a number, or the text as it reads without regard to case.
constexpr int kSortierRolle = Qt::UserRole + 1;

// The order of the values is the column order and indexes kTitel; Spalten is the count, 10.
enum Spalte {
    Erstellt,
    Datei,
    Anzahl,
    Summe,
    Ausfuehrung,
    Auftraggeber,
    Iban,
    Format,
    NachrichtenId,
    Benutzer,
    Spalten
};

const char* const kTitel[Spalten]
    = {"Erstellt", "Datei",          "Anzahl",  "Summe", "Ausführung", "Auftraggeber", "IBAN des Auftraggebers",
       "Format",   "Nachrichten-ID", "Benutzer"};

// The tooltip carries the full text for columns too narrow to show it.
QStandardItem* zelle(const QString& text, const QVariant& sortierung, bool rechts = false)
{
    auto* z = new QStandardItem(text);
    z->setData(sortierung, kSortierRolle);
    z->setToolTip(text);
    if (rechts)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

QVariant textSortierung(const QString& text)
{
    // Case-folded, so "müller" and "Müller" sort together.
    return text.toCaseFolded();
}

} // namespace

ProtokollDialog::ProtokollDialog(const std::vector<ProtokollEintrag>& eintraege, Dialoge& dialoge, QString drucker,
                                 QWidget* eltern)
    : QDialog(eltern), ui(std::make_unique<Ui::ProtokollDialog>()), m_dialoge(dialoge), m_drucker(std::move(drucker)),
      m_modell(new QStandardItemModel(0, Spalten, this)), m_filter(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    for (int s = 0; s < Spalten; ++s)
        m_modell->setHeaderData(s, Qt::Horizontal, QString::fromUtf8(kTitel[s]));
    for (const ProtokollEintrag& e : eintraege) {
        // A valid date sorts by its Julian day number, so dates order by calendar rather than by
        // day first; text that is not a date sorts as text.
        const QDate ausfuehrung = QDate::fromString(e.ausfuehrung, QStringLiteral("dd.MM.yyyy"));
        m_modell->appendRow(QList<QStandardItem*>{
            zelle(e.zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm")), e.zeitpunkt.toMSecsSinceEpoch()),
            zelle(QDir::toNativeSeparators(e.datei), textSortierung(e.datei)),
            zelle(anzahlText(e.anzahl), e.anzahl, true),
            zelle(e.summe.alsBetragsText(), qlonglong(e.summe.zehntausendstel()), true),
            zelle(e.ausfuehrung,
                  ausfuehrung.isValid() ? QVariant(ausfuehrung.toJulianDay()) : textSortierung(e.ausfuehrung)),
            zelle(e.auftraggeber, textSortierung(e.auftraggeber)),
            zelle(e.auftraggeberIban, textSortierung(e.auftraggeberIban)),
            zelle(e.format, textSortierung(e.format)),
            zelle(e.msgId, textSortierung(e.msgId)),
            zelle(e.benutzer, textSortierung(e.benutzer)),
        });
    }
    m_filter->setSourceModel(m_modell);
    m_filter->setSortRole(kSortierRolle);
    // -1 matches the filter text against every column.
    m_filter->setFilterKeyColumn(-1);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    ui->GridProtokoll->setModel(m_filter);
    ui->GridProtokoll->verticalHeader()->hide();
    ui->GridProtokoll->horizontalHeader()->setStretchLastSection(true);
    ui->GridProtokoll->sortByColumn(Erstellt, Qt::DescendingOrder); // newest first, as the journal is read
    ui->GridProtokoll->resizeColumnsToContents();

    connect(ui->EdiProtokollFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter->setFilterFixedString(text);
        anzahlZeigen();
    });
    connect(ui->GridProtokoll->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui->BtnProtokollOrdner->setEnabled(!gewaehlteDatei().isEmpty()); });
    connect(ui->BtnProtokollOrdner, &QPushButton::clicked, this, &ProtokollDialog::BtnProtokollOrdnerClick);
    connect(ui->BtnProtokollDrucken, &QPushButton::clicked, this, &ProtokollDialog::BtnProtokollDruckenClick);
    connect(ui->BtnProtokollHilfe, &QPushButton::clicked, this, [this] { m_dialoge.hilfe(kHilfeKontext); });
    connect(ui->BtnProtokollSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    ui->BtnProtokollOrdner->setEnabled(false);
    anzahlZeigen();

    // Wide enough for the columns that matter, never larger than the screen.
    QSize groesse(1000, 480);
    if (const QScreen* schirm = eltern ? eltern->screen() : screen())
        groesse = groesse.boundedTo(schirm->availableGeometry().size() * 9 / 10);
    resize(groesse);
    ui->EdiProtokollFilter->setFocus();
}

ProtokollDialog::~ProtokollDialog() = default;

void ProtokollDialog::anzahlZeigen()
{
    const int alle = m_modell->rowCount(), gezeigt = m_filter->rowCount();
    // Gives "1 Datei" or "5 Dateien", and "2 von 5 Dateien" while the filter hides rows.
    const QString dateien = alle == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(anzahlText(alle));
    ui->LabProtokollAnzahl->setText(gezeigt == alle ? dateien
                                                    : QStringLiteral("%1 von %2").arg(anzahlText(gezeigt), dateien));
    ui->BtnProtokollDrucken->setEnabled(gezeigt > 0);
}

QString ProtokollDialog::gewaehlteDatei() const
{
    // The Datei cell of the first selected row; empty when no row is selected.
    const QModelIndexList zeilen = ui->GridProtokoll->selectionModel()->selectedRows(Datei);
    return zeilen.isEmpty() ? QString() : QDir::fromNativeSeparators(zeilen.first().data().toString());
}

StringTabelle ProtokollDialog::gitter() const
{
    StringTabelle g;
    g.setzeSpalten(Spalten);
    // One header row plus the rows that pass the filter, read from the proxy in its sort order, so
    // the printout matches the table on screen.
    g.setzeZeilen(1 + m_filter->rowCount());
    QStringList titel;
    for (const char* t : kTitel)
        titel << QString::fromUtf8(t);
    g.setzeZeile(0, titel);
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        QStringList zeile;
        for (int s = 0; s < Spalten; ++s)
            zeile << m_filter->index(r, s).data().toString();
        g.setzeZeile(r + 1, zeile);
    }
    return g;
}

void ProtokollDialog::BtnProtokollOrdnerClick()
{
    const QString datei = gewaehlteDatei();
    if (datei.isEmpty())
        return;
    const QString ordner = QFileInfo(datei).absolutePath();
    // The folder may have been moved or deleted since the file was created.
    if (!QFileInfo(ordner).isDir())
        m_dialoge.fehler(QStringLiteral("Der Ordner %1 existiert nicht mehr.").arg(QDir::toNativeSeparators(ordner)));
    else if (!m_dialoge.dateiAnzeigen(ordner))
        m_dialoge.fehler(QStringLiteral("Der Ordner %1 ließ sich nicht anzeigen: Für Ordner ist kein Programm "
                                        "eingerichtet.")
                             .arg(QDir::toNativeSeparators(ordner)));
}

void ProtokollDialog::BtnProtokollDruckenClick()
{
    befehlAusfuehren(m_dialoge, [this] {
        const QString titel = QStringLiteral("Erstellte SEPA-Dateien");
        // When no print target is chosen, nothing is printed.
        if (const auto ziel = druckZielWaehlen(m_drucker, titel + QStringLiteral(".pdf"), m_dialoge)) {
            const StringTabelle g = gitter();
            tabellenDrucker(titel).Print({g}, *ziel);
        }
    });
}
