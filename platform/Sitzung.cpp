/*
 * Saves and restores the remembered window state as one indented UTF-8 JSON object with keys
 * "Auftraggeber" and "Ordner" for two string maps and "EmpfaengerSortierung" for one string.
 * Loading turns a missing file, a damaged file or missing keys into empty values, so startup
 * always gets a usable state. Saving writes the whole object through dateiSchreiben.
 */
#include "platform/Sitzung.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Names, places and folders may hold any character: the file is UTF-8 JSON, not the options file's Windows-1252.
QJsonObject alsObjekt(const std::map<QString, QString>& werte)
{
    QJsonObject o;
    for (const auto& [schluessel, wert] : werte)
        o.insert(schluessel, wert);
    return o;
}

// Values that are not strings are dropped, so a number or list put into the file reads as absent.
std::map<QString, QString> ausObjekt(const QJsonObject& o)
{
    std::map<QString, QString> werte;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isString())
            werte[it.key()] = it.value().toString();
    return werte;
}

} // namespace

Sitzung Sitzung::laden(const QString& datei, QString* fehler)
{
    Sitzung s;
    // A missing file is the first run: an empty state and no message.
    if (!QFileInfo::exists(datei))
        return s;
    try {
        QJsonParseError f;
        const QJsonDocument d = QJsonDocument::fromJson(dateiLesen(datei), &f);
        // Anything that does not parse to a JSON object, invalid JSON included, counts as damaged.
        if (!d.isObject())
            throw VeldraFehler(
                QStringLiteral("Die Datei %1 ist beschädigt und wird beim Beenden neu geschrieben.").arg(datei));
        const QJsonObject o = d.object();
        // A missing or non-object key yields an empty object and so an empty map; a missing string
        // key gives empty text.
        s.auftraggeber = ausObjekt(o.value(QStringLiteral("Auftraggeber")).toObject());
        s.ordner = ausObjekt(o.value(QStringLiteral("Ordner")).toObject());
        s.empfaengerSortierung = o.value(QStringLiteral("EmpfaengerSortierung")).toString();
    } catch (const VeldraFehler& f) {
        if (fehler)
            *fehler = f.meldung();
        // The message reaches fehler only when a pointer was given; the caller still gets an
        // empty, usable state.
        return {};
    }
    return s;
}

void Sitzung::speichern(const QString& datei) const
{
    QJsonObject o;
    o.insert(QStringLiteral("Auftraggeber"), alsObjekt(auftraggeber));
    o.insert(QStringLiteral("Ordner"), alsObjekt(ordner));
    o.insert(QStringLiteral("EmpfaengerSortierung"), empfaengerSortierung);
    dateiSchreiben(datei, QJsonDocument(o).toJson(QJsonDocument::Indented));
}
