#pragma once

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <memory>

class Dialoge;
class UpdatePruefung;

namespace Ui {
class TAboutBox;
}

// The program's icon, drawn at any size (also the windows' icon).
QPixmap veldraSymbolBild(int groesse);
QIcon veldraSymbol();

// The About box: program name, version, web site and the update check. Every message goes through the
// dialog interface; "Hilfe" asks it for the help at context 6001.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // webseite and updateServer are the settings "Webseite" and "UpdateServer" of section "Internet".
    TAboutBox(const QString& webseite, const QString& updateServer, Dialoge& dialoge, QWidget* eltern = nullptr);
    ~TAboutBox() override;

    void setzeEinstellungen(const QString& webseite, const QString& updateServer);
    // Time allowed for the update check (30 seconds unless set).
    void setzeUpdateZeitlimit(int millisekunden);
    UpdatePruefung& updatePruefung() { return *m_pruefung; }

    static constexpr int kHilfeKontext = 6001;

public slots:
    void LabInternetClick();
    void BtnUpdateClick();
    void BtnHilfeClick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void pruefungFertig(const QString& meldung);

    std::unique_ptr<Ui::TAboutBox> ui;
    Dialoge& m_dialoge;
    QString m_webseite;
    QString m_updateServer;
    UpdatePruefung* m_pruefung;
    QPointer<QProgressDialog> m_fortschritt;
};
