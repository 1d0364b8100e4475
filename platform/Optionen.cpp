#include "platform/Optionen.h"

#include "platform/IniDatei.h"

#include "VeldraVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kEingeben = QStringLiteral("Eingeben");
const QString kAllgemein = QStringLiteral("Allgemein");
const QString kInternet = QStringLiteral("Internet");

QString programmOrdner()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

bool beschreibbar(const QString& ordner)
{
    const QFileInfo info(ordner);
    return info.isDir() && info.isWritable();
}

// An installed program (package or cmake --install) keeps options and data in the user's folders even where
// it could write beside itself, as root can in /usr/bin; the install puts this file into its data folder.
bool installiert()
{
    return QFileInfo::exists(programmDatenOrdner() + QStringLiteral("/installiert"));
}

// A user's folder for VELDRA, made on first use: a new user has none yet, and files are only written into
// folders that exist.
QString benutzerOrdner(QStandardPaths::StandardLocation art)
{
    const QString ordner = QStandardPaths::writableLocation(art);
    QDir().mkpath(ordner);
    return ordner;
}

// Options and data beside the program: a build or a copied folder, not an installed program.
bool portabel()
{
    return !installiert() && beschreibbar(programmOrdner());
}

} // namespace

Optionen Optionen::laden(const QString& datei, const QString& standardPfad)
{
    const IniDatei ini = IniDatei::laden(datei);
    Optionen o;
    o.bicAutomatisch = ini.schalter(kEingeben, u"BICautomatisch", true);
    o.ueberweisungsvermerk = ini.schalter(kEingeben, u"Überweisungsvermerk", false);
    o.purposeCode = ini.schalter(kEingeben, u"PurposeCode", true);
    o.ibanPruefung = ini.schalter(kEingeben, u"IBANPruefung", true);
    o.bicPruefung = ini.schalter(kEingeben, u"BICPruefung", true);
    o.pfad = ini.text(kAllgemein, u"Pfad", standardPfad);
    if (o.pfad.isEmpty())
        o.pfad = standardPfad;
    // A format this program does not know is left to the caller, which falls back to the default.
    o.sepaFormat = ini.text(kAllgemein, u"SEPAFormat", o.sepaFormat);
    o.webseite = ini.text(kInternet, u"Webseite");
    o.updateServer = ini.text(kInternet, u"UpdateServer");
    return o;
}

void Optionen::speichern(const QString& datei) const
{
    // Read first, so that what the file holds besides our keys survives.
    IniDatei ini = IniDatei::laden(datei);
    ini.setzeSchalter(kEingeben, u"BICautomatisch", bicAutomatisch);
    ini.setzeSchalter(kEingeben, u"Überweisungsvermerk", ueberweisungsvermerk);
    ini.setzeSchalter(kEingeben, u"PurposeCode", purposeCode);
    ini.setzeSchalter(kEingeben, u"IBANPruefung", ibanPruefung);
    ini.setzeSchalter(kEingeben, u"BICPruefung", bicPruefung);
    ini.setzeText(kAllgemein, u"Pfad", pfad);
    ini.setzeText(kAllgemein, u"SEPAFormat", sepaFormat);
    ini.speichern(datei);
}

QString optionenOrdner(const QString& vorgabe)
{
    if (!vorgabe.isEmpty())
        return QDir::cleanPath(QDir(vorgabe).absolutePath());
    if (portabel())
        return programmOrdner();
    return benutzerOrdner(QStandardPaths::AppConfigLocation);
}

QString standardArbeitsverzeichnis(const QString& optionenOrdnerPfad)
{
    // A portable installation keeps its data beside the program, like its options.
    const bool nebenDemProgramm = optionenOrdnerPfad == programmOrdner() || portabel();
    const QString ordner = nebenDemProgramm ? programmOrdner() : benutzerOrdner(QStandardPaths::AppDataLocation);
    return QDir::toNativeSeparators(ordner.endsWith(u'/') ? ordner : ordner + u'/');
}

QString programmDatenOrdner()
{
    return QDir::cleanPath(programmOrdner() + QStringLiteral("/" VELDRA_DATEN_RELATIV));
}

QString dateiImArbeitsverzeichnis(const QString& verzeichnis, const QString& name)
{
    QString ordner = QDir::fromNativeSeparators(verzeichnis);
    while (ordner.size() > 1 && ordner.endsWith(u'/'))
        ordner.chop(1);
    if (ordner == u"/")
        return ordner + name;
    return ordner + u'/' + name;
}

QString arbeitsverzeichnisAusOptionen(const QString& vorgabeOrdner)
{
    const QString ordner = optionenOrdner(vorgabeOrdner);
    return Optionen::laden(dateiImArbeitsverzeichnis(ordner, QString::fromLatin1(kOptionenDatei)),
                           standardArbeitsverzeichnis(ordner))
        .pfad;
}
