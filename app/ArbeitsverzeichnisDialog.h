#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// "Arbeitsverzeichnis ändern": a folder tree over the file system with OK and Abbrechen.
class TFrmArbeitsverzeichnis : public QDialog {
    Q_OBJECT
public:
    explicit TFrmArbeitsverzeichnis(QWidget* eltern = nullptr);

    void setzeOrdner(const QString& ordner);
    QString gewaehlterOrdner() const;

private:
    QFileSystemModel* m_modell;
    QTreeView* m_baum;
    QLineEdit* m_pfad;
};
