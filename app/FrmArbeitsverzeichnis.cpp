/*
 * Implements a folder-picking dialog with an editable path field. The tree and the field follow
 * each other, except that typing moves the tree without overwriting the typed text, which
 * m_baumFolgt guards. The chosen folder always comes from the field, cleaned and with forward
 * slashes, so a typed path missing from the tree still counts. "Neuer Ordner" creates a subfolder
 * of the field's folder and selects it. accept refuses an empty field or a file, and offers to
 * create a missing folder before closing.
 */
#include "app/FrmArbeitsverzeichnis.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TFrmArbeitsverzeichnis::TFrmArbeitsverzeichnis(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("TFrmArbeitsverzeichnis"));
    setWindowTitle(QStringLiteral("Arbeitsverzeichnis ändern"));
    resize(520, 460);

    m_modell = new QFileSystemModel(this);
    // Only folders and drives are listed, without the "." and ".." entries.
    m_modell->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_modell->setRootPath(QString());

    auto* beschriftung = new QLabel(QStringLiteral("&Ordner:"), this);
    m_pfad = new QLineEdit(this);
    m_pfad->setObjectName(QStringLiteral("EdiOrdner"));
    beschriftung->setBuddy(m_pfad);
    connect(m_pfad, &QLineEdit::textEdited, this, &TFrmArbeitsverzeichnis::pfadGetippt);

    m_baum = new QTreeView(this);
    m_baum->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_baum->setModel(m_modell);
    for (int spalte = 1; spalte < m_modell->columnCount(); ++spalte)
        m_baum->hideColumn(spalte);
    m_baum->header()->hide();
    // The field follows the tree only while m_baumFolgt is set; pfadGetippt clears it for its own
    // selection.
    connect(m_baum->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (m_baumFolgt)
            m_pfad->setText(QDir::toNativeSeparators(m_modell->filePath(index)));
    });

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* neu = knoepfe->addButton(QStringLiteral("&Neuer Ordner..."), QDialogButtonBox::ActionRole);
    neu->setObjectName(QStringLiteral("BtnNeuerOrdner"));
    connect(neu, &QPushButton::clicked, this, &TFrmArbeitsverzeichnis::neuerOrdner);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TFrmArbeitsverzeichnis::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(beschriftung);
    layout->addWidget(m_pfad);
    layout->addWidget(m_baum, 1);
    layout->addWidget(knoepfe);
}

void TFrmArbeitsverzeichnis::setzeOrdner(const QString& ordner)
{
    // The field is written first, so a folder that does not exist yet still shows.
    // "C:/Daten/../Neu" becomes "C:\Neu" on Windows.
    m_pfad->setText(QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(ordner))));
    const QModelIndex index = m_modell->index(QDir::cleanPath(QDir::fromNativeSeparators(ordner)));
    if (!index.isValid())
        return;
    m_baum->setCurrentIndex(index);
    // Centred, so the preset folder is visible in the middle of a long tree.
    m_baum->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_baum->expand(index);
}

QString TFrmArbeitsverzeichnis::gewaehlterOrdner() const
{
    const QString text = m_pfad->text().trimmed();
    // Whitespace only gives an empty QString, which accept and neuerOrdner treat as no folder
    // chosen.
    return text.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(text));
}

void TFrmArbeitsverzeichnis::pfadGetippt(const QString& text)
{
    // A typed folder that exists is shown in the tree; the field keeps what the user typed.
    const QString pfad = QDir::cleanPath(QDir::fromNativeSeparators(text.trimmed()));
    // While the typed text is not yet an existing folder, the tree stays where it is.
    if (pfad.isEmpty() || !QFileInfo(pfad).isDir())
        return;
    const QModelIndex index = m_modell->index(pfad);
    if (!index.isValid())
        return;
    // Without clearing the flag, currentChanged would replace the typed text with the model's
    // spelling of the path while the user types.
    m_baumFolgt = false;
    m_baum->setCurrentIndex(index);
    m_baum->scrollTo(index);
    m_baumFolgt = true;
}

void TFrmArbeitsverzeichnis::neuerOrdner()
{
    const QString oben = gewaehlterOrdner();
    // The new folder goes below the field's folder, which must already exist.
    if (oben.isEmpty() || !QFileInfo(oben).isDir()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Bitte zuerst einen vorhandenen Ordner wählen."));
        return;
    }
    bool ok = false;
    const QString name
        = QInputDialog::getText(this, QStringLiteral("Neuer Ordner"), QStringLiteral("Name des neuen Ordners:"),
                                QLineEdit::Normal, QString(), &ok)
              .trimmed();
    if (!ok || name.isEmpty())
        return;
    // A slash, "." or ".." is refused, so the new folder is always a direct child of oben.
    if (name.contains(u'/') || name == u"." || name == u"..") {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("„%1“ ist kein gültiger Ordnername.").arg(name));
        return;
    }
    const QString pfad = QDir(oben).filePath(name);
    // mkpath also succeeds when the folder already exists; the existing folder is then simply
    // selected.
    if (!QDir().mkpath(pfad)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(pfad));
        return;
    }
    // setzeOrdner writes the field and moves the tree to the new folder.
    setzeOrdner(pfad);
}

void TFrmArbeitsverzeichnis::accept()
{
    const QString pfad = gewaehlterOrdner();
    // An empty field keeps the dialog open without a message.
    if (pfad.isEmpty())
        return;
    const QFileInfo info(pfad);
    // A path that names a file is refused.
    if (info.exists() && !info.isDir()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("„%1“ ist kein Ordner.").arg(pfad));
        return;
    }
    // Answering anything but Yes keeps the dialog open; Yes creates the whole path, with any
    // missing parents.
    if (!info.exists()) {
        if (QMessageBox::question(this, windowTitle(),
                                  QStringLiteral("Der Ordner „%1“ existiert nicht. Jetzt anlegen?").arg(pfad))
            != QMessageBox::Yes)
            return;
        if (!QDir().mkpath(pfad)) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(pfad));
            return;
        }
    }
    // Only here does the dialog close as accepted, with the field holding an existing folder.
    QDialog::accept();
}
