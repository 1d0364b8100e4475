#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// "Arbeitsverzeichnis ändern": a folder tree over the file system, a path the user may type, a button for a
// new folder, OK and Abbrechen. A typed folder that does not exist yet is created on OK after a question.
class TFrmArbeitsverzeichnis : public QDialog {
    Q_OBJECT
public:
    explicit TFrmArbeitsverzeichnis(QWidget* eltern = nullptr);

    void setzeOrdner(const QString& ordner);
    QString gewaehlterOrdner() const;

    void accept() override;

private:
    void neuerOrdner();
    void pfadGetippt(const QString& text);

    QFileSystemModel* m_modell;
    QTreeView* m_baum;
    QLineEdit* m_pfad;
    bool m_baumFolgt = true; // the path field follows the tree, except while the user types in it
};
