/*
 * Builds the group with its bank code and account number fields and reacts to their keys. The
 * event filter lets only the accepted characters through and turns Enter into the check of the
 * field it was pressed in; the group then applies that check's result: text, bank name, check mark
 * and next focus. The button passes both texts to the free function BtnIBANbildenClick and, on
 * success, emits ibanGebildet and clears the group. Every step runs inside schritt, so a
 * VeldraFehler becomes an error message with its help context instead of leaving the group.
 */
#include "app/IbanBildenGruppe.h"

#include "app/FormularGrenzen.h"
#include "bankcheck/IbanPruefung.h"
#include "bankcheck/IbanRechnung.h"
#include "platform/Dialoge.h"
#include "platform/VeldraFehler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

IbanBildenGruppe::IbanBildenGruppe(BLZVerzeichnis& verzeichnis, Dialoge& dialoge, QWidget* eltern)
    : QGroupBox(QStringLiteral("IBAN aus BLZ und Kto.Nr. bilden"), eltern), m_verzeichnis(verzeichnis),
      m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("GrpIBANbilden"));
    m_blz = new QLineEdit(this);
    m_blz->setObjectName(QStringLiteral("LEdiUebBLZ"));
    m_ktoNr = new QLineEdit(this);
    m_ktoNr->setObjectName(QStringLiteral("LEdiUebKtoNr"));
    for (QLineEdit* feld : {m_blz, m_ktoNr}) {
        feld->setProperty("hilfeKontext", 6001);
        // Wide enough for ten digits plus 16 pixels of margin.
        feld->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
        feld->installEventFilter(this);
    }
    formularGrenzenSetzen(*this);
    m_blzSuchen = new QToolButton(this);
    m_blzSuchen->setObjectName(QStringLiteral("BtnUebIBANBLZsuch"));
    m_blzSuchen->setText(QStringLiteral("..."));
    m_blzSuchen->setToolTip(QStringLiteral("BLZ in Datenbank suchen"));
    // Neither tool button takes focus, so Tab moves from bank code to account number to the
    // button, in the order set below.
    m_blzSuchen->setFocusPolicy(Qt::NoFocus);
    connect(m_blzSuchen, &QToolButton::clicked, this, &IbanBildenGruppe::blzSuchen);
    m_bankKlartext = new QLabel(this);
    m_bankKlartext->setObjectName(QStringLiteral("LabBkKlartext"));
    m_ktoNrOK = new QToolButton(this);
    m_ktoNrOK->setObjectName(QStringLiteral("BtnKtoNrOK"));
    m_ktoNrOK->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_ktoNrOK->setAutoRaise(true);
    m_ktoNrOK->setFocusPolicy(Qt::NoFocus);
    m_ktoNrOK->setToolTip(QStringLiteral("Kontonummer geprüft"));
    m_ktoNrOK->hide();
    m_bilden = new QPushButton(QStringLiteral("IBAN und BIC &bilden"), this);
    m_bilden->setObjectName(QStringLiteral("BtnIBANbilden"));

    auto* blzBeschriftung = new QLabel(QStringLiteral("BL&Z:"), this);
    blzBeschriftung->setBuddy(m_blz);
    auto* ktoBeschriftung = new QLabel(QStringLiteral("&Kto.Nr.:"), this);
    ktoBeschriftung->setBuddy(m_ktoNr);
    auto* raster = new QGridLayout(this);
    raster->addWidget(blzBeschriftung, 0, 0);
    raster->addWidget(m_blz, 0, 1);
    raster->addWidget(m_blzSuchen, 0, 2);
    raster->addWidget(m_bankKlartext, 0, 3, 1, 2);
    raster->addWidget(ktoBeschriftung, 1, 0);
    raster->addWidget(m_ktoNr, 1, 1);
    raster->addWidget(m_ktoNrOK, 1, 2);
    raster->addWidget(m_bilden, 1, 3);
    raster->setColumnStretch(4, 1);
    setTabOrder(m_blz, m_ktoNr);
    setTabOrder(m_ktoNr, m_bilden);

    connect(m_bilden, &QPushButton::clicked, this, &IbanBildenGruppe::BtnIBANbildenClick);
}

void IbanBildenGruppe::schritt(const std::function<void()>& ausfuehren)
{
    try {
        ausfuehren();
    } catch (const VeldraFehler& f) {
        m_dialoge.fehler(f.meldung(), f.hilfeKontext());
    }
}

bool IbanBildenGruppe::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Key presses on other objects, and every other kind of event, go on to the base class.
    if (ereignis->type() != QEvent::KeyPress || (objekt != m_blz && objekt != m_ktoNr))
        return QGroupBox::eventFilter(objekt, ereignis);
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
        // Enter is consumed here, so it goes no further than the check of its own field.
        LEdiUebBLZKeyDown(static_cast<QLineEdit*>(objekt));
        return true;
    }
    const QString text = taste->text();
    if (text.size() != 1 || taste->modifiers().testFlag(Qt::ControlModifier) || text[0].unicode() < 32)
        return false; // navigation, Backspace and editing shortcuts
    // Returning true swallows the key; that happens whenever LEdiUebBLZKeyPress rejects the
    // character.
    return !LEdiUebBLZKeyPress(text[0]); // digits only
}

void IbanBildenGruppe::LEdiUebBLZKeyDown(QLineEdit* feld)
{
    const auto fokus = [this](BankFeld ziel) {
        if (ziel == BankFeld::BLZ)
            m_blz->setFocus();
        else if (ziel == BankFeld::KtoNr)
            m_ktoNr->setFocus();
        else if (ziel == BankFeld::IBANbilden)
            m_bilden->setFocus();
    };
    schritt([&] {
        if (feld == m_blz) {
            const BLZEnterErgebnis e = LEdiUebBLZEnter(m_blz->text(), m_verzeichnis, m_dialoge);
            // Only the parts the check supplies are written back; a missing part leaves the field
            // as it was.
            if (e.blzText)
                m_blz->setText(*e.blzText);
            if (e.bankKlartext)
                m_bankKlartext->setText(*e.bankKlartext);
            fokus(e.fokus);
        } else {
            const KtoNrEnterErgebnis e = LEdiUebKtoNrEnter(m_ktoNr->text(), m_blz->text(), m_verzeichnis, m_dialoge);
            // The check mark is shown or hidden again after every Enter in the account number
            // field.
            m_ktoNrOK->setVisible(e.ktoNrOKzeigen);
            if (e.feldLeeren)
                m_ktoNr->clear();
            fokus(e.fokus);
        }
    });
}

void IbanBildenGruppe::BtnIBANbildenClick()
{
    schritt([this] {
        const auto ergebnis = ::BtnIBANbildenClick(m_blz->text(), m_ktoNr->text(), m_verzeichnis, m_dialoge);
        // No result means the function has already reported the problem itself, so the fields keep
        // their contents for correction.
        if (!ergebnis)
            return;
        emit ibanGebildet(ergebnis->iban, ergebnis->bic);
        // The IBAN and BIC have been emitted before the clearing, and the focus returns to the
        // bank code for the next account.
        leeren();
        m_blz->setFocus();
    });
}

void IbanBildenGruppe::leeren()
{
    m_blz->clear();
    m_ktoNr->clear();
    m_bankKlartext->clear(); // the name belongs to the bank code just cleared
    m_ktoNrOK->hide();
}

void IbanBildenGruppe::bankUebernehmen(const QString& blz, const QString& bankKlartext)
{
    m_blz->setText(blz);
    m_bankKlartext->setText(bankKlartext);
    // The bank name is set along with the code, since the code comes from the bank code page and
    // is not checked here again.
    m_ktoNr->setFocus(Qt::OtherFocusReason);
}
