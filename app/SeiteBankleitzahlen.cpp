#include "app/SeiteBankleitzahlen.h"

#include "ui_SeiteBankleitzahlen.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/SeiteAuftraggeber.h"
#include "app/StringTabellenModell.h"
#include "app/TabellenModell.h"
#include "bankcodes/BLZImport.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

SeiteBankleitzahlen::SeiteBankleitzahlen(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteBankleitzahlen>()), z(zustand)
{
    ui->setupUi(this);
    connect(ui->BtnBLZeinlesen, &QPushButton::clicked, this, &SeiteBankleitzahlen::BtnBLZeinlesenClick);
    const auto navigator = [this](QToolButton* knopf, QStyle::StandardPixmap symbol, void (Tabelle::*schritt)()) {
        knopf->setIcon(style()->standardIcon(symbol));
        connect(knopf, &QToolButton::clicked, this, [this, schritt] { (z.daten.blz.tabelle.*schritt)(); });
    };
    navigator(ui->DBNavBLZErster, QStyle::SP_MediaSkipBackward, &Tabelle::erster);
    navigator(ui->DBNavBLZZurueck, QStyle::SP_MediaSeekBackward, &Tabelle::vorheriger);
    navigator(ui->DBNavBLZWeiter, QStyle::SP_MediaSeekForward, &Tabelle::naechster);
    navigator(ui->DBNavBLZLetzter, QStyle::SP_MediaSkipForward, &Tabelle::letzter);
    ui->GridBLZLoesch->installEventFilter(this);
}

SeiteBankleitzahlen::~SeiteBankleitzahlen()
{
    for (QTableView* grid : {ui->DBGridBLZ, ui->DBGridBLZFav, ui->GridBLZLoesch})
        grid->setModel(nullptr);
    delete m_modellBLZ;
    delete m_modellFav;
    delete m_modellLoesch;
}

bool SeiteBankleitzahlen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == ui->GridBLZLoesch && ereignis->type() == QEvent::FocusOut)
        emit loeschListeVerlassen();
    return QWidget::eventFilter(objekt, ereignis);
}

void SeiteBankleitzahlen::tabellenBinden()
{
    using S = TabellenModell::Spalte;
    m_modellBLZ = new TabellenModell(z.daten.blz.tabelle, {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"},
        S{"BezKurz", "Kurzbezeichnung"}, S{"PLZ", {}}, S{"Ort", {}}, S{"NachBLZ", "Folge-BLZ"}}, this);
    m_modellFav = new TabellenModell(z.daten.fav, {S{"BLZ", {}}, S{"BIC", {}}, S{"Bez", "Bezeichnung"},
        S{"BezKurz", "Kurzbezeichnung"}, S{"PLZ", {}}, S{"Ort", {}}}, this);
    m_modellBLZ->ansichtBinden(ui->DBGridBLZ);
    m_modellFav->ansichtBinden(ui->DBGridBLZFav);
    datenbankGridEinrichten(ui->DBGridBLZ);
    datenbankGridEinrichten(ui->DBGridBLZFav);
    m_modellLoesch = new StringTabellenModell(z.daten.blz.loeschungen, {}, this);
    m_modellLoesch->ansichtBinden(ui->GridBLZLoesch);
    ui->GridBLZLoesch->verticalHeader()->hide();
    ui->GridBLZLoesch->clearSelection();

    ui->PnlBLZVersionsinfo->setText(z.daten.blz.versionsInfo);
    ui->PnlBLZVersionsinfo->setVisible(!z.daten.blz.versionsInfo.isEmpty());
    if (!z.daten.blz.loeschungenTitel.isEmpty())
        ui->GrBoxBLZLoesch->setTitle(z.daten.blz.loeschungenTitel);
    ui->PnlBLZDatSaetze->setText(z.daten.blzDatensaetze);
}

void SeiteBankleitzahlen::BtnBLZeinlesenClick()
{
    if (m_importLaeuft)
        return;
    m_importLaeuft = true;
    ui->BtnBLZeinlesen->setEnabled(false);
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString panelVorher = ui->PnlBLZDatSaetze->text();
    BLZEinlesenErgebnis ergebnis;
    befehlAusfuehren(z.dialoge, [&] {
        ergebnis = ::BtnBLZeinlesenClick(
            z.daten.blz, z.dialoge, z.arbeitsverzeichnis, QCoreApplication::applicationDirPath(),
            [this](const QString& text) {
                ui->PnlBLZDatSaetze->setText(text);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [this](int prozent) {
                ui->ProgressBar1->setValue(prozent);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    });
    QApplication::restoreOverrideCursor();
    ui->ProgressBar1->hide();
    ui->BtnBLZeinlesen->setEnabled(true);
    m_importLaeuft = false;
    // After a failure the panel says what it said before: the old directory is still the one in use.
    ui->PnlBLZDatSaetze->setText(ergebnis.eingelesen ? ergebnis.datensaetzeText : panelVorher);
    if (ergebnis.eingelesen && !z.daten.blz.geladen) {
        // A first import makes the directory usable at once, not only after the next start.
        z.daten.blz.geladen = true;
        emit verzeichnisNeuGeladen();
    }
}
