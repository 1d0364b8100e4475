/*
 * Shows every message, question and file or folder dialog of the program with Qt widgets,
 * captioned in German and titled with kTitel. The four message kinds and both yes/no questions go
 * through zeigeBox, which turns the clicked button into 1 or 0. The three file dialogs are set up
 * by einrichten from a DateiDialog and the start folder that the base's m_ordner gives. Each
 * accepted file choice is reported back to m_ordner, so the next dialog of the same kind can start
 * there. A click on "Hilfe" in any box only emits hilfeAngefordert through hilfe(); the box stays
 * open.
 */
#include "app/QtDialoge.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/FrmArbeitsverzeichnis.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kTitel = QStringLiteral("VELDRA");

// A box whose "Hilfe" button opens the help and leaves the box open, like a help button should.
int zeigeBox(QWidget* eltern, QMessageBox::Icon symbol, const QString& text, bool jaNein, int hilfeKontext,
             QtDialoge* dialoge, bool vorgabeNein = false)
{
    // The box is made without buttons so that the German captions below are its only buttons.
    QMessageBox box(symbol, kTitel, text, QMessageBox::NoButton, eltern);
    box.setTextFormat(Qt::PlainText); // names and texts from files are never read as markup
    QPushButton* ja;
    QPushButton* standard;
    if (jaNein) {
        ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        standard = vorgabeNein ? nein : ja;
    } else {
        // In a box with only "OK", ja is that button, so a click on it also yields 1.
        standard = ja = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    }
    box.setDefaultButton(standard);
    // A short text makes a narrow box, and the window manager then cuts its title: keep the box as wide as
    // the title needs.
    if (auto* raster = qobject_cast<QGridLayout*>(box.layout())) {
        // The width is the title's pixel width plus 160 pixels of room for the frame and its
        // buttons. The spacer goes into a new bottom row spanning all columns, so it widens the
        // box without moving anything.
        const int breite = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), raster->rowCount(), 0,
                        1, raster->columnCount());
    }
    if (hilfeKontext > 0) {
        QPushButton* hilfe = box.addButton(QStringLiteral("&Hilfe"), QMessageBox::HelpRole);
        // QMessageBox closes when it hears any of its buttons clicked; dropping those connections
        // leaves only the help call below.
        hilfe->disconnect(); // keep the box open
        QObject::connect(hilfe, &QPushButton::clicked, dialoge,
                         [dialoge, hilfeKontext] { dialoge->hilfe(hilfeKontext); });
    }
    box.exec();
    // 1 only for the "Ja" or "OK" button; "Nein", Escape or closing the window give 0.
    return box.clickedButton() == ja ? 1 : 0;
}

void einrichten(QFileDialog& dialog, const DateiDialog& d, const DialogOrdner::Start& start)
{
    const QStringList filter = QtDialoge::qtFilter(d.filterListe);
    dialog.setWindowTitle(d.titel);
    dialog.setNameFilters(filter);
    // filterIndex counts from 1: with two filters, 2 selects the second one, while 0 or 3 leaves
    // the dialog's first filter selected.
    if (d.filterIndex >= 1 && d.filterIndex <= filter.size())
        dialog.selectNameFilter(filter[d.filterIndex - 1]);
    dialog.setDefaultSuffix(d.standardEndung);
    dialog.setDirectory(start.ordner);
    // With no file name the dialog opens on the folder alone.
    if (!start.datei.isEmpty())
        dialog.selectFile(start.datei);
}

// The user's documents folder, else the home folder: never the folder the program happened to start in.
QString dokumentenOrdner()
{
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !dokumente.isEmpty() && QDir(dokumente).exists() ? dokumente : QDir::homePath();
}

} // namespace

// The Dialoge base gets the documents folder as its folder to fall back on.
QtDialoge::QtDialoge(QWidget* eltern) : Dialoge(dokumentenOrdner()), m_eltern(eltern)
{ }

QStringList QtDialoge::qtFilter(const QString& filterListe)
{
    const QStringList teile = filterListe.split(u'|');
    QStringList filter;
    // The list alternates caption and pattern. A trailing caption with no pattern is dropped, and
    // an empty list gives no filters.
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2)
        filter << QStringLiteral("%1 (%2)").arg(teile[i], QString(teile[i + 1]).replace(u';', u' '));
    return filter;
}

void QtDialoge::fehler(const QString& text, int hilfeKontext)
{
    zeigeBox(m_eltern, QMessageBox::Critical, text, false, hilfeKontext, this);
}

void QtDialoge::information(const QString& text)
{
    zeigeBox(m_eltern, QMessageBox::Information, text, false, 0, this);
}

void QtDialoge::meldung(const QString& text)
{
    zeigeBox(m_eltern, QMessageBox::NoIcon, text, false, 0, this);
}

bool QtDialoge::frage(const QString& text, int hilfeKontext)
{
    return zeigeBox(m_eltern, QMessageBox::Question, text, true, hilfeKontext, this) == 1;
}

bool QtDialoge::frageVorgabeNein(const QString& text, int hilfeKontext)
{
    // Same as frage, but Enter answers "Nein".
    return zeigeBox(m_eltern, QMessageBox::Question, text, true, hilfeKontext, this, true) == 1;
}

Entscheidung QtDialoge::speichernFrage(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kTitel, text, QMessageBox::NoButton, m_eltern);
    box.setTextFormat(Qt::PlainText);
    QPushButton* speichern = box.addButton(QStringLiteral("&Speichern"), QMessageBox::AcceptRole);
    QPushButton* verwerfen = box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* abbrechen = box.addButton(QStringLiteral("&Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(speichern);
    // Escape counts as "Abbrechen", and so does every way out other than the first two buttons.
    box.setEscapeButton(abbrechen);
    box.exec();
    if (box.clickedButton() == speichern)
        return Entscheidung::Speichern;
    return box.clickedButton() == verwerfen ? Entscheidung::Verwerfen : Entscheidung::Abbrechen;
}

void QtDialoge::befundListe(const QString& titel, const QString& zusammenfassung, const QStringList& zeilen)
{
    QDialog dialog(m_eltern);
    dialog.setObjectName(QStringLiteral("BefundListe"));
    dialog.setWindowTitle(titel);
    auto* layout = new QVBoxLayout(&dialog);
    auto* kopf = new QLabel(zusammenfassung, &dialog);
    kopf->setTextFormat(Qt::PlainText);
    kopf->setMinimumWidth(360);
    layout->addWidget(kopf);
    // Without lines the dialog shows only the summary and "Schließen".
    if (!zeilen.isEmpty()) {
        // Read-only but selectable, so that a line or all of them can go into a mail or a note.
        auto* text = new QPlainTextEdit(zeilen.join(u'\n'), &dialog);
        text->setObjectName(QStringLiteral("Befunde"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth); // a long line wraps rather than being cut
        text->setMinimumSize(720, 260);
        layout->addWidget(text, 1);
    }
    auto* knoepfe = new QDialogButtonBox(&dialog);
    if (!zeilen.isEmpty()) {
        QPushButton* kopieren = knoepfe->addButton(QStringLiteral("&Kopieren"), QDialogButtonBox::ActionRole);
        kopieren->setToolTip(QStringLiteral("Alle Zeilen in die Zwischenablage kopieren"));
        // The strings are captured by value, so the button does not depend on the caller's
        // arguments.
        QObject::connect(kopieren, &QPushButton::clicked, &dialog, [zusammenfassung, zeilen] {
            // The clipboard gets the summary, then each line, each ending in a newline.
            QGuiApplication::clipboard()->setText(zusammenfassung + u'\n' + zeilen.join(u'\n') + u'\n');
        });
    }
    QPushButton* schliessen = knoepfe->addButton(QStringLiteral("&Schließen"), QDialogButtonBox::AcceptRole);
    schliessen->setDefault(true);
    // "Schließen" has AcceptRole, so the box's accepted signal closes the dialog.
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(knoepfe);
    dialog.exec();
}

std::optional<QString> QtDialoge::eingabe(const QString& titel, const QString& aufforderung, const QString& vorschlag)
{
    QInputDialog dialog(m_eltern);
    dialog.setWindowTitle(titel);
    dialog.setLabelText(aufforderung);
    dialog.setTextValue(vorschlag);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // Cancel gives nullopt, while an emptied field comes back as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialoge::dateiOeffnen(const DateiDialog& d)
{
    QFileDialog dialog(m_eltern);
    // The false asks m_ordner for a start folder for opening, not saving.
    einrichten(dialog, d, m_ordner.start(d, false));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Only an accepted choice is passed to m_ordner.
    m_ordner.gewaehlt(d, dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

QStringList QtDialoge::dateienOeffnen(const DateiDialog& d)
{
    QFileDialog dialog(m_eltern);
    einrichten(dialog, d, m_ordner.start(d, false));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Of several files, the first one is remembered.
    if (!dialog.selectedFiles().isEmpty())
        m_ordner.gewaehlt(d, dialog.selectedFiles().first());
    return dialog.selectedFiles();
}

std::optional<QString> QtDialoge::dateiSpeichern(const DateiDialog& d)
{
    QFileDialog dialog(m_eltern);
    einrichten(dialog, d, m_ordner.start(d, true));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Explicitly keeps Qt's question before an existing file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    m_ordner.gewaehlt(d, dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialoge::ordnerWaehlen(const QString& titel, const QString& start)
{
    TFrmArbeitsverzeichnis dialog(m_eltern);
    dialog.setWindowTitle(titel);
    dialog.setzeOrdner(start);
    // An accepted dialog that returns no folder counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.gewaehlterOrdner().isEmpty())
        return std::nullopt;
    // Returned with the platform's separators, backslashes on Windows.
    return QDir::toNativeSeparators(dialog.gewaehlterOrdner());
}

void QtDialoge::hilfe(int kontext)
{
    emit hilfeAngefordert(kontext);
}

bool QtDialoge::dateiAnzeigen(const QString& pfad)
{
    // Opens the file with the application the desktop assigns to it; false when that fails.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}
