#pragma once

#include <QGroupBox>
#include <optional>

class BLZVerzeichnis;
class Dialoge;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The group "IBAN aus BLZ und Kto.Nr. bilden": bank code and account number, checked on Enter against the
// directory, and "IBAN und BIC bilden", which hands the IBAN (and the BIC found) to the entry fields.
class IbanBildenGruppe : public QGroupBox {
    Q_OBJECT
public:
    IbanBildenGruppe(BLZVerzeichnis& verzeichnis, Dialoge& dialoge, QWidget* eltern = nullptr);

    QLineEdit* blzFeld() const { return m_blz; }
    QLineEdit* ktoNrFeld() const { return m_ktoNr; }
    QPushButton* bildenKnopf() const { return m_bilden; }

    // "Neu": bank code, account number and the bank's name go with the old list.
    void leeren();

public slots:
    void BtnIBANbildenClick();

    // A bank code taken from the bank code page, with its bank's short name; the account number is next.
    void bankUebernehmen(const QString& blz, const QString& bankKlartext);

signals:
    // The record entry takes these into its IBAN and BIC fields.
    void ibanGebildet(const QString& iban, const std::optional<QString>& bic);
    // "..." beside the bank code: look it up on the bank code page.
    void blzSuchen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void LEdiUebBLZKeyDown(QLineEdit* feld);
    // Conversion errors stop the step with their message, as everywhere in the window.
    void schritt(const std::function<void()>& ausfuehren);

    BLZVerzeichnis& m_verzeichnis;
    Dialoge& m_dialoge;
    QLineEdit* m_blz;
    QLineEdit* m_ktoNr;
    QToolButton* m_blzSuchen;
    QToolButton* m_ktoNrOK;
    QLabel* m_bankKlartext;
    QPushButton* m_bilden;
};
