/*
 * Implements a folder-picking dialog. A QFileSystemModel limited to folders and drives feeds a
 * one-column tree, and a read-only field mirrors the native path of the tree's current item.
 * Callers preset the folder with setzeOrdner before showing the dialog and read gewaehlterOrdner
 * afterwards.
 */
#include "app/ArbeitsverzeichnisDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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
    // An empty root path makes the model cover the whole file system from its top.
    m_modell->setRootPath(QString());

    auto* beschriftung = new QLabel(QStringLiteral("&Ordner:"), this);
    m_pfad = new QLineEdit(this);
    m_pfad->setObjectName(QStringLiteral("EdiOrdner"));
    m_pfad->setReadOnly(true);
    beschriftung->setBuddy(m_pfad);

    m_baum = new QTreeView(this);
    m_baum->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_baum->setModel(m_modell);
    // Column 0 holds the name; the size, type and date columns are hidden, and so is the header.
    for (int spalte = 1; spalte < m_modell->columnCount(); ++spalte)
        m_baum->hideColumn(spalte);
    m_baum->header()->hide();
    // Each change of the tree's current item rewrites the field in native separators; the user
    // cannot type into it.
    connect(m_baum->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { m_pfad->setText(QDir::toNativeSeparators(m_modell->filePath(index))); });

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(beschriftung);
    layout->addWidget(m_pfad);
    layout->addWidget(m_baum, 1);
    layout->addWidget(knoepfe);
}

void TFrmArbeitsverzeichnis::setzeOrdner(const QString& ordner)
{
    // Separators are made forward and the path cleaned before lookup, so "C:\Daten\." and
    // "C:/Daten" find the same item.
    const QModelIndex index = m_modell->index(QDir::cleanPath(QDir::fromNativeSeparators(ordner)));
    // A folder the model does not know leaves the tree and the field as they were.
    if (!index.isValid())
        return;
    m_baum->setCurrentIndex(index);
    m_baum->scrollTo(index);
    m_baum->expand(index);
}

QString TFrmArbeitsverzeichnis::gewaehlterOrdner() const
{
    // Returns the model's path with forward slashes; it is empty while no item is current.
    return m_modell->filePath(m_baum->currentIndex());
}
