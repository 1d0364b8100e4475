/*
 * Builds the "Überweisungen" page: entry fields for one transfer, the IBAN-forming group, the grid
 * over the shared transfer table, and their menus. Dateneingabe decides what Enter, taking a
 * record, editing, cancelling, deleting and search-and-replace do. The page passes it the current
 * fields, switches and bank lookup, then writes back the fields, BIC, bank text, focus and menu
 * states it returns. An event filter turns Enter and IBAN paste in the entry fields into these
 * steps, runs the IBAN check when its field is left, and records the clicked cell in m_geklickt (x
 * column, y table row) for the list menu's commands. m_ibanGeaendert limits the IBAN check to once
 * per change.
 */
#include "app/SeiteUeberweisungen.h"

#include "ui_SeiteUeberweisungen.h"

#include "app/AppZustand.h"
#include "app/Befehl.h"
#include "app/FormularGrenzen.h"
#include "app/IbanBildenGruppe.h"
#include "app/StringTabellenModell.h"
#include "app/WidgetHelfer.h"
#include "bankcheck/VerzeichnisAuskunft.h"
#include "platform/Konvertierung.h"
#include "stores/Empfaengerspeicher.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

// Order matters: the grid and the entry logic are built before the IBAN group is inserted.
// dateneingabeAufbauen creates m_eingabe, which menueAnzeigen needs at its end.
SeiteUeberweisungen::SeiteUeberweisungen(AppZustand& zustand, QWidget* eltern)
    : QWidget(eltern), ui(std::make_unique<Ui::SeiteUeberweisungen>()), m_zustand(zustand)
{
    ui->setupUi(this);
    formularGrenzenSetzen(*this);
    gridEinrichten();
    dateneingabeAufbauen();

    // "IBAN aus BLZ und Kto.Nr. bilden" between the entry fields and the list; it fills IBAN and BIC.
    m_ibanGruppe = new IbanBildenGruppe(m_zustand.daten.blz, m_zustand.dialoge, this);
    // Inserted at layout position 1 with stretch 0, the group keeps its own height, and the item
    // at position 2 takes the spare room.
    ui->layoutUeberweisungsdaten->insertWidget(1, m_ibanGruppe);
    ui->layoutUeberweisungsdaten->setStretch(1, 0);
    ui->layoutUeberweisungsdaten->setStretch(2, 1);
    // An IBAN always replaces the field's text. The BIC field changes only when the group supplies
    // one.
    connect(m_ibanGruppe, &IbanBildenGruppe::ibanGebildet, this,
            [this](const QString& iban, const std::optional<QString>& bic) {
                ui->LabEdiUebIBAN->setText(iban);
                if (bic)
                    ui->LabEdiUebBIC->setText(*bic);
            });
    connect(m_ibanGruppe, &IbanBildenGruppe::blzSuchen, this, [this] { emit bankSuchen(SuchHerkunft::BLZ); });
}

SeiteUeberweisungen::~SeiteUeberweisungen()
{
    // The list lives in the window's state, longer than this page: the grid must not ask for it any more.
    ui->GridUebDaten->setModel(nullptr);
    // The model is deleted here, after the grid has let go of it, rather than later with the
    // page's children. The table's observer and measurer are then reset to empty.
    delete m_modell;
    m_zustand.liste.tabelle.setzeBeobachter({});
    m_zustand.liste.tabelle.setzeMesser(nullptr);
}

QTableView* SeiteUeberweisungen::grid() const
{
    return ui->GridUebDaten;
}

void SeiteUeberweisungen::gridEinrichten()
{
    // Fixed sky-blue heading row, amounts and IDs right-aligned, no typing into cells.
    m_modell = new StringTabellenModell(m_zustand.liste.tabelle,
                                        {UeberweisungsListe::BetragSpalte, UeberweisungsListe::ID}, this);
    QTableView* grid = ui->GridUebDaten;
    m_modell->ansichtBinden(grid);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows one font height plus 8 pixels tall, so a 16-pixel font gives 24-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #A6CAF0; color: black; padding-left: 3px; "
                       "border: none; border-right: 1px solid #7F9DB9; border-bottom: 1px solid #7F9DB9; }"));
    grid->setWordWrap(false);
    // The clicked cell follows every press on the cells and the heading; leaving the grid clears its selection.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->viewport()->installEventFilter(this);
}

void SeiteUeberweisungen::auswahlAufheben()
{
    ui->GridUebDaten->clearSelection();
}

void SeiteUeberweisungen::neu()
{
    eingabeFelderSetzen(Dateneingabe::neueFelder());
    bankAnzeigeLeeren();
    m_ibanGruppe->leeren();
    m_eingabe->editModusBeenden();
    menueAnzeigen();
}

void SeiteUeberweisungen::listeErsetzt()
{
    m_eingabe->editModusBeenden();
    menueAnzeigen();
}

QPoint SeiteUeberweisungen::zelleAn(const QPoint& pos) const
{
    const QModelIndex index = ui->GridUebDaten->indexAt(pos);
    // The view position becomes (column, table row), with the row converted through
    // StringTabellenModell::tabellenZeile. Outside any cell the result is (-1, -1).
    return index.isValid() ? QPoint(index.column(), StringTabellenModell::tabellenZeile(index)) : QPoint(-1, -1);
}

bool SeiteUeberweisungen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    QTableView* grid = ui->GridUebDaten;
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        // Only the five filtered line edits count. The purpose combo and the ID field get no
        // filter, so Enter there is not handled here.
        const bool eingabeFeld = feld
            && (feld == ui->LabEdiUebEmpf || feld == ui->LabEdiUebIBAN || feld == ui->LabEdiUebBIC
                || feld == ui->LabEdiUebBetrag || feld == ui->LabEdiUebVerwZweck);
        if (eingabeFeld && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            LabEdiUebEmpfKeyDown(feld);
            // Returning true swallows the key, so the field does not also act on it.
            return true;
        }
        if (feld == ui->LabEdiUebIBAN && taste->matches(QKeySequence::Paste)) {
            zwischenablageEinfuegen(feld); // without blanks and in upper case, as the paste button does
            return true;
        }
    }
    if (objekt == ui->LabEdiUebIBAN && ereignis->type() == QEvent::FocusOut) {
        // Leaving the field does what Enter does: the check, the bank and the BIC. Not when only a menu or
        // another window (a message box among them) took the focus for a moment.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        // Queued, so ibanVerlassen runs after the focus change has finished. The reason is copied
        // into mitTab now because the event is gone by then.
        if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason)
            QMetaObject::invokeMethod(
                this, [this, mitTab = grund == Qt::TabFocusReason] { ibanVerlassen(mitTab); }, Qt::QueuedConnection);
    }
    // A double click on a cell first records that cell, then starts editing its row.
    if (objekt == grid->viewport() && ereignis->type() == QEvent::MouseButtonDblClick) {
        m_geklickt = zelleAn(static_cast<QMouseEvent*>(ereignis)->position().toPoint());
        PopDatChangeClick();
    }
    // Focus-out of the grid clears the selection. A press on a cell records (column, row). A press
    // on a heading records the column with row 0, so the third column's title gives (2, 0). A
    // press beside the columns gives (-1, -1).
    if (objekt == grid && ereignis->type() == QEvent::FocusOut) {
        auswahlAufheben();
    } else if (ereignis->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(ereignis)->position().toPoint();
        if (objekt == grid->viewport()) {
            m_geklickt = zelleAn(pos);
        } else if (objekt == grid->horizontalHeader()->viewport()) {
            const int spalte = grid->horizontalHeader()->logicalIndexAt(pos);
            m_geklickt = spalte >= 0 ? QPoint(spalte, 0) : QPoint(-1, -1);
        }
    }
    // The base filter decides the rest, so events still reach their widgets apart from the keys
    // swallowed above.
    return QWidget::eventFilter(objekt, ereignis);
}

void SeiteUeberweisungen::dateneingabeAufbauen()
{
    // Both objects live as long as the page: enterSchritt and ActDatenUebernahme hand them to
    // every check.
    m_eingabe = std::make_unique<Dateneingabe>(m_zustand.liste, m_zustand.dialoge);
    m_bank = std::make_unique<VerzeichnisAuskunft>(m_zustand.daten.blz);

    ui->ComboUebPurpCode->addItems(verwendungszweckEintraege());
    ui->ComboUebPurpCode->setInsertPolicy(QComboBox::NoInsert);
    for (QLineEdit* feld :
         {ui->LabEdiUebEmpf, ui->LabEdiUebIBAN, ui->LabEdiUebBIC, ui->LabEdiUebBetrag, ui->LabEdiUebVerwZweck})
        feld->installEventFilter(this);
    // Any change sets the flag, whether typed, pasted or set by eingabeFelderSetzen or the IBAN
    // group.
    connect(ui->LabEdiUebIBAN, &QLineEdit::textChanged, this, [this] { m_ibanGeaendert = true; });
    for (EingabeFeld f : {EingabeFeld::Empfaenger, EingabeFeld::IBAN, EingabeFeld::BIC, EingabeFeld::Betrag,
                          EingabeFeld::Verwendungszweck, EingabeFeld::PurposeCode, EingabeFeld::ID})
        eingabeWidget(f)->setProperty("hilfeKontext", eingabeHilfeKontext(f));
    ui->BtnIBANok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    m_actUebernahme = new QAction(QStringLiteral("Datensatz übernehmen"), this);
    m_actUebernahme->setObjectName(QStringLiteral("ActDatenUebernahme"));
    connect(m_actUebernahme, &QAction::triggered, this, &SeiteUeberweisungen::ActDatenUebernahme);
    // The button only triggers the action, so button and action take one path into
    // ActDatenUebernahme.
    connect(ui->BtnUebDatUebernahme, &QPushButton::clicked, m_actUebernahme, &QAction::trigger);
    connect(ui->BtnEditAbbruch, &QPushButton::clicked, this, &SeiteUeberweisungen::BtnEditAbbruchClick);
    connect(ui->BtnCopyIBAN, &QToolButton::clicked, this, &SeiteUeberweisungen::BtnCopyIBANClick);
    connect(ui->BtnPasteIBAN, &QToolButton::clicked, this, &SeiteUeberweisungen::BtnPasteIBANClick);
    connect(ui->BtnPasteBIC, &QToolButton::clicked, this, &SeiteUeberweisungen::BtnPasteBICClick);
    connect(ui->BtnEmpfSpeich, &QToolButton::clicked, this, &SeiteUeberweisungen::BtnEmpfSpeichClick);
    connect(ui->BtnEmpfSuch, &QToolButton::clicked, this, &SeiteUeberweisungen::empfaengerSuchen);
    connect(ui->BtnEmpfBICsuch, &QToolButton::clicked, this, [this] { emit bankSuchen(SuchHerkunft::EmpfaengerBIC); });
    // The field's own context menu pastes as the button does.
    ui->LabEdiUebIBAN->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->LabEdiUebIBAN, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menue = ui->LabEdiUebIBAN->createStandardContextMenu();
        menue->setAttribute(Qt::WA_DeleteOnClose);
        // The entry is known by its shortcut, whatever language its text is in.
        const QString kuerzel = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* einfuegen : menue->actions())
            if (einfuegen->text().endsWith(kuerzel)) {
                einfuegen->setObjectName(QStringLiteral("edit-paste"));
                // The standard handler is disconnected so only the cleaning paste runs.
                disconnect(einfuegen, &QAction::triggered, nullptr, nullptr);
                connect(einfuegen, &QAction::triggered, this, [this] { zwischenablageEinfuegen(ui->LabEdiUebIBAN); });
            }
        menue->popup(ui->LabEdiUebIBAN->mapToGlobal(pos));
    });

    // The list's context menu.
    m_popUebDaten = new QMenu(ui->GridUebDaten);
    m_popUebDaten->setObjectName(QStringLiteral("PopUebDaten"));
    m_popDel = menueEintrag(m_popUebDaten, "PopZLIGrdDel", QStringLiteral("Zeile löschen"));
    m_popEdit = menueEintrag(m_popUebDaten, "PopDatChange", QStringLiteral("Zeile editieren"));
    m_popAbbruch = menueEintrag(m_popUebDaten, "PopEditAbbruch", QStringLiteral("Editieren abbrechen"));
    m_popUebDaten->addSeparator();
    m_popPruef
        = menueEintrag(m_popUebDaten, "PopIBANBICPruef", QStringLiteral("IBAN und BIC auf Gültigkeit prüfen"), false);
    m_popAlleSpeich = menueEintrag(m_popUebDaten, "PopAlleEmpfSpeich",
                                   QStringLiteral("Alle in Empfängerdatenbank speichern"), false);
    m_popUebDaten->addSeparator();
    m_popErsetzen
        = menueEintrag(m_popUebDaten, "PopZLIErsetzen", QStringLiteral("In angeklickter Spalte suchen und ersetzen"));
    connect(m_popDel, &QAction::triggered, this, &SeiteUeberweisungen::PopZLIGrdDelClick);
    connect(m_popEdit, &QAction::triggered, this, &SeiteUeberweisungen::PopDatChangeClick);
    connect(m_popAbbruch, &QAction::triggered, this, &SeiteUeberweisungen::BtnEditAbbruchClick);
    connect(m_popErsetzen, &QAction::triggered, this, &SeiteUeberweisungen::PopZLIErsetzenClick);
    connect(m_popPruef, &QAction::triggered, this, &SeiteUeberweisungen::pruefenAngefordert);
    connect(m_popAlleSpeich, &QAction::triggered, this, &SeiteUeberweisungen::PopEmpfSavAllClick);
    // Menu states are refreshed at each opening, because the list may have changed since the last
    // refresh.
    connect(ui->GridUebDaten, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        menueAnzeigen(); // the list may have filled or emptied since
        m_popUebDaten->popup(ui->GridUebDaten->viewport()->mapToGlobal(pos));
    });
    menueAnzeigen();
}

QWidget* SeiteUeberweisungen::eingabeWidget(EingabeFeld feld) const
{
    switch (feld) {
    case EingabeFeld::Empfaenger: return ui->LabEdiUebEmpf;
    case EingabeFeld::IBAN: return ui->LabEdiUebIBAN;
    case EingabeFeld::BIC: return ui->LabEdiUebBIC;
    case EingabeFeld::Betrag: return ui->LabEdiUebBetrag;
    case EingabeFeld::Verwendungszweck: return ui->LabEdiUebVerwZweck;
    case EingabeFeld::PurposeCode: return ui->ComboUebPurpCode;
    case EingabeFeld::ID: return ui->LEdiUebID;
    case EingabeFeld::Uebernahme: return ui->BtnUebDatUebernahme;
    // Keins and any other value give nullptr, on which eingabeFokus does nothing.
    default: return nullptr;
    }
}

void SeiteUeberweisungen::eingabeFokus(EingabeFeld feld)
{
    if (QWidget* w = eingabeWidget(feld))
        w->setFocus(Qt::OtherFocusReason);
}

EingabeFelder SeiteUeberweisungen::eingabeFelder() const
{
    EingabeFelder f;
    f.empfaenger = ui->LabEdiUebEmpf->text();
    f.iban = ui->LabEdiUebIBAN->text();
    f.bic = ui->LabEdiUebBIC->text();
    f.betrag = ui->LabEdiUebBetrag->text();
    f.verwendungszweck = ui->LabEdiUebVerwZweck->text();
    f.purposeText = ui->ComboUebPurpCode->currentText();
    f.id = ui->LEdiUebID->text();
    return f;
}

void SeiteUeberweisungen::eingabeFelderSetzen(const EingabeFelder& f)
{
    // The limits hold for typing; a row taken back for editing (an import may hold a longer foreign IBAN or
    // name) is shown whole, so that taking it again loses nothing.
    const auto setze = [](QLineEdit* feld, const QString& text, int grenze) {
        // A limit of 34 with a 40-character text gives a maximum length of 40. A limit of 0, as
        // for the amount, gives 32767, which is QLineEdit's default.
        feld->setMaxLength(grenze > 0 ? std::max(grenze, int(text.size())) : 32767);
        feld->setText(text);
    };
    setze(ui->LabEdiUebEmpf, f.empfaenger, Feldgrenze::Name);
    setze(ui->LabEdiUebIBAN, f.iban, Feldgrenze::IBANEingabe);
    setze(ui->LabEdiUebBIC, f.bic, Feldgrenze::BIC);
    setze(ui->LabEdiUebBetrag, f.betrag, 0);
    setze(ui->LabEdiUebVerwZweck, f.verwendungszweck, Feldgrenze::Verwendungszweck);
    setze(ui->LEdiUebID, f.id, Feldgrenze::ID);
    // An item matching the text exactly is selected. The edit text is then set to the given text
    // in either case.
    if (const int eintrag = ui->ComboUebPurpCode->findText(f.purposeText, Qt::MatchExactly); eintrag >= 0)
        ui->ComboUebPurpCode->setCurrentIndex(eintrag);
    ui->ComboUebPurpCode->setEditText(f.purposeText);
}

EingabeSchalter SeiteUeberweisungen::eingabeSchalter() const
{
    // Without a switch provider the default switches apply.
    return m_schalter ? m_schalter() : EingabeSchalter{};
}

void SeiteUeberweisungen::bankAnzeigeLeeren()
{
    ui->LabBankKlartext->clear();
    ui->BtnIBANok->hide();
}

void SeiteUeberweisungen::menueAnzeigen()
{
    const EingabeMenue m = m_eingabe->menue();
    m_popDel->setEnabled(m.zeileLoeschen);
    m_popEdit->setEnabled(m.zeileEditieren);
    m_popAbbruch->setEnabled(m.editierenAbbrechen);
    ui->BtnEditAbbruch->setVisible(m.editierenAbbrechen);
    m_popErsetzen->setEnabled(m.suchenErsetzen);
    m_popPruef->setEnabled(m_zustand.daten.blz.geladen); // the list check needs the bank code directory
    m_popAlleSpeich->setEnabled(m.alleSpeichern);
}

void SeiteUeberweisungen::BtnEmpfSpeichClick()
{
    befehlAusfuehren(m_zustand.dialoge, [this] {
        EingabeFelder felder = eingabeFelder();
        if (::BtnEmpfSpeichClick(felder, m_zustand.daten.empf, m_zustand.dialoge))
            ui->LEdiUebID->setText(felder.id); // an empty ID was stored as 0 and shows so
    });
}

void SeiteUeberweisungen::PopEmpfSavAllClick()
{
    int anzahl = 0;
    befehlAusfuehren(m_zustand.dialoge,
                     [&] { anzahl = ::PopEmpfSavAllClick(m_zustand.liste, m_zustand.daten.empf, m_zustand.dialoge); });
    // A status line appears only when at least one recipient was saved. An error caught by
    // befehlAusfuehren leaves the count at 0.
    if (anzahl > 0)
        m_zustand.liste.setzeStatusFeld(3, QStringLiteral("%1 Empfänger gespeichert").arg(anzahlText(anzahl)));
}

void SeiteUeberweisungen::empfaengerAnzeigen(const EingabeFelder& felder)
{
    eingabeFelderSetzen(felder);
    bankAnzeigeLeeren(); // the bank shown belonged to the IBAN typed before
    ui->LabEdiUebBetrag->setFocus(Qt::OtherFocusReason);
    ui->LabEdiUebBetrag->selectAll();
}

void SeiteUeberweisungen::bicUebernehmen(const QString& bic, const QString& bankKlartext)
{
    ui->LabEdiUebBIC->setText(bic);
    ui->LabBankKlartext->setText(bankKlartext);
    ui->LabEdiUebBetrag->setFocus(Qt::OtherFocusReason);
}

void SeiteUeberweisungen::blzUebernehmen(const QString& blz, const QString& bankKlartext)
{
    // The IBAN group takes both the bank code and its plain-text name.
    m_ibanGruppe->bankUebernehmen(blz, bankKlartext);
}

void SeiteUeberweisungen::LabEdiUebEmpfKeyDown(QLineEdit* feld)
{
    // art stays Keins for a widget that is none of the five fields.
    EingabeFeld art = EingabeFeld::Keins;
    for (EingabeFeld f : {EingabeFeld::Empfaenger, EingabeFeld::IBAN, EingabeFeld::BIC, EingabeFeld::Betrag,
                          EingabeFeld::Verwendungszweck})
        if (eingabeWidget(f) == feld)
            art = f;
    enterSchritt(art, true);
}

void SeiteUeberweisungen::enterSchritt(EingabeFeld art, bool fokusSetzen)
{
    // The flag is cleared before the check, so a focus-out that follows, such as one caused by a
    // message the check shows, does not run it again.
    if (art == EingabeFeld::IBAN)
        m_ibanGeaendert = false;
    befehlAusfuehren(m_zustand.dialoge, [&] {
        // The result's parts are optional: the BIC, the bank text and the OK mark are touched only
        // when the check supplies them.
        const EnterErgebnis e = m_eingabe->enter(art, eingabeFelder(), eingabeSchalter(), *m_bank);
        if (e.bic)
            ui->LabEdiUebBIC->setText(*e.bic);
        if (e.bankKlartext)
            ui->LabBankKlartext->setText(*e.bankKlartext);
        // The OK mark is only ever shown here. bankAnzeigeLeeren hides it again.
        if (e.ibanOkZeigen)
            ui->BtnIBANok->show();
        // Enter and Tab move the focus where the result says. A click elsewhere leaves it where it
        // went.
        if (fokusSetzen)
            eingabeFokus(e.fokus);
    });
}

void SeiteUeberweisungen::ibanVerlassen(bool mitTab)
{
    // Once per change: a text already checked (by Enter, or by leaving the field before) is not asked about again.
    if (!m_ibanGeaendert || ui->LabEdiUebIBAN->text().trimmed().isEmpty())
        return;
    // Tab goes on as Enter does (past a BIC just filled in); a click elsewhere keeps the focus where it went.
    enterSchritt(EingabeFeld::IBAN, mitTab);
}

void SeiteUeberweisungen::ActDatenUebernahme()
{
    m_ibanGeaendert = false; // taking the record checks it
    befehlAusfuehren(m_zustand.dialoge, [this] {
        const UebernahmeErgebnis u = m_eingabe->uebernehmen(eingabeFelder(), eingabeSchalter(), *m_bank);
        // Only a taken record replaces the fields, clears the bank display and refreshes the menu.
        // The focus is set whether or not it was taken.
        if (u.uebernommen) {
            eingabeFelderSetzen(u.felder);
            bankAnzeigeLeeren();
            menueAnzeigen();
        }
        eingabeFokus(u.fokus);
    });
}

void SeiteUeberweisungen::PopDatChangeClick()
{
    // Uses the row of the last clicked cell. When no fields come back, the form and the menu stay
    // as they were.
    if (const auto felder = m_eingabe->editierenBeginnen(m_geklickt.y())) {
        eingabeFelderSetzen(*felder);
        bankAnzeigeLeeren(); // the bank shown belonged to the IBAN typed before
        menueAnzeigen();
    }
}

void SeiteUeberweisungen::BtnEditAbbruchClick()
{
    // The fields are replaced by what editierenAbbrechen returns, and the bank display belongs to
    // neither.
    eingabeFelderSetzen(m_eingabe->editierenAbbrechen());
    bankAnzeigeLeeren();
    menueAnzeigen();
}

void SeiteUeberweisungen::PopZLIGrdDelClick()
{
    // Deletes the row of the last clicked cell. The menu is refreshed only at its next opening.
    befehlAusfuehren(m_zustand.dialoge, [this] { m_eingabe->zeileLoeschen(m_geklickt.y()); });
}

void SeiteUeberweisungen::PopZLIErsetzenClick()
{
    // Passes the column and row of the last clicked cell. A heading click gives row 0.
    befehlAusfuehren(m_zustand.dialoge, [this] { m_eingabe->suchenErsetzen(m_geklickt.x(), m_geklickt.y()); });
}

void SeiteUeberweisungen::BtnCopyIBANClick()
{
    QGuiApplication::clipboard()->setText(ui->LabEdiUebIBAN->text());
}

void SeiteUeberweisungen::zwischenablageEinfuegen(QLineEdit* feld)
{
    QString text = QGuiApplication::clipboard()->text();
    if (feld == ui->LabEdiUebIBAN)
        text = ibanAusZwischenablage(text);
    else
        text = text.trimmed(); // a BIC copied from a table cell or a line brings its line break along
    // QLineEdit::insert puts the text at the cursor and replaces any selection, so a selected IBAN
    // is overwritten rather than extended.
    feld->insert(text);
    feld->setFocus(Qt::OtherFocusReason);
}

void SeiteUeberweisungen::BtnPasteIBANClick()
{
    zwischenablageEinfuegen(ui->LabEdiUebIBAN);
}

void SeiteUeberweisungen::BtnPasteBICClick()
{
    zwischenablageEinfuegen(ui->LabEdiUebBIC);
}
