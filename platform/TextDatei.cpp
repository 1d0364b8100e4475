#include "platform/TextDatei.h"

#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QList<QByteArrayView> zeilenTeilen(QByteArrayView bytes, bool leereLetzteZeile)
{
    QList<QByteArrayView> zeilen;
    const qsizetype n = bytes.size();
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        zeilen.append(bytes.sliced(anfang, i - anfang));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n || leereLetzteZeile)
        zeilen.append(bytes.sliced(anfang));
    return zeilen;
}

QByteArray ersterZeilenumbruch(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return "\n";
        if (bytes[i] == '\r')
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? "\r\n" : "\r";
    }
    return {};
}

QString systemGrund(int fehlerNummer)
{
    switch (fehlerNummer) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Datenträger voll");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Ordner nicht gefunden");
    case EROFS:
        return QStringLiteral("Datenträger ist schreibgeschützt");
    case EFBIG:
        return QStringLiteral("Datei zu groß");
    case ENAMETOOLONG:
        return QStringLiteral("Dateiname zu lang");
    case EISDIR:
        return QStringLiteral("Das ist ein Ordner");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele offene Dateien");
    case ENOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher");
    default:
        return QStringLiteral("Systemfehler %1").arg(fehlerNummer);
    }
}

namespace {

// The plain system calls rather than QFile: their error numbers give the German reason, where Qt only offers
// an English text.
class Deskriptor {
public:
    explicit Deskriptor(int fd = -1) : m_fd(fd) {}
    ~Deskriptor() { schliessen(); }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return m_fd; }
    // 0, or the error number of close.
    int schliessen()
    {
        if (m_fd < 0)
            return 0;
        const int ergebnis = ::close(m_fd);
        m_fd = -1;
        return ergebnis == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

} // namespace

QByteArray dateiLesen(const QString& pfad)
{
    // Data compiled into the program (":/..."), such as the shipped bank code file, lives in no file system.
    if (pfad.startsWith(QStringLiteral(":/"))) {
        QFile eingebaut(pfad);
        if (!eingebaut.open(QIODevice::ReadOnly))
            throw VeldraFehler(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(pfad, systemGrund(ENOENT)));
        return eingebaut.readAll();
    }
    const QByteArray name = QFile::encodeName(pfad);
    const auto fehler = [&](int nummer) {
        return VeldraFehler(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(pfad, systemGrund(nummer)));
    };
    Deskriptor datei(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (datei.fd() < 0)
        throw fehler(errno);
    struct stat info {};
    if (::fstat(datei.fd(), &info) != 0)
        throw fehler(errno);
    if (S_ISDIR(info.st_mode))
        throw fehler(EISDIR);
    QByteArray inhalt;
    if (S_ISREG(info.st_mode))
        inhalt.reserve(qsizetype(info.st_size));
    char puffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(datei.fd(), puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw VeldraFehler(QStringLiteral("Datei %1 kann nicht gelesen werden. %2.").arg(pfad, systemGrund(errno)));
        if (n == 0)
            break;
        inhalt.append(puffer, n);
    }
    return inhalt;
}

namespace {

VeldraFehler nichtErstellt(const QString& pfad, int nummer)
{
    return VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2.").arg(pfad, systemGrund(nummer)));
}

VeldraFehler nichtGeschrieben(const QString& pfad, int nummer)
{
    return VeldraFehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2. Eine vorhandene Datei bleibt unverändert.")
                            .arg(pfad, systemGrund(nummer)));
}

// A new temporary file beside the target (so that a rename replaces the target in one step), with the mode the
// target has, or the usual one for a new file. Returns its descriptor; vorlage then holds its name.
int zwischendateiAnlegen(const QString& pfad, QByteArray& vorlage)
{
    const QFileInfo info(pfad);
    // Renaming over a folder or a device would destroy it; only ordinary files are replaced.
    if (info.exists() && !info.isFile())
        throw VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. Unter diesem Namen steht keine gewöhnliche Datei.").arg(pfad));
    vorlage = QFile::encodeName(info.absolutePath() + u'/' + u'.' + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        throw nichtErstellt(pfad, errno);
    // mkostemp makes the file private; the target keeps its mode, a new file gets the usual one.
    struct stat alt {};
    mode_t modus;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    if (::fchmod(fd, modus) != 0) {
        const int nummer = errno;
        ::close(fd);
        ::unlink(vorlage.constData());
        throw nichtErstellt(pfad, nummer);
    }
    return fd;
}

// Renames the finished temporary file over the target; the new name is on the disk only once the folder is.
void ueberZielBenennen(const QString& pfad, const QByteArray& vorlage)
{
    const QFileInfo info(pfad);
    if (::rename(vorlage.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        throw nichtGeschrieben(pfad, errno);
    Deskriptor ordner(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (ordner.fd() >= 0)
        ::fsync(ordner.fd());
}

} // namespace

ZwischenDatei::ZwischenDatei(const QString& ziel) : m_ziel(ziel)
{
    QByteArray vorlage;
    Deskriptor datei(zwischendateiAnlegen(ziel, vorlage));
    m_pfad = QFile::decodeName(vorlage);
}

ZwischenDatei::~ZwischenDatei()
{
    if (m_aktiv)
        ::unlink(QFile::encodeName(m_pfad).constData());
}

void ZwischenDatei::uebernehmen()
{
    const QByteArray name = QFile::encodeName(m_pfad);
    Deskriptor datei(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (datei.fd() < 0 || ::fsync(datei.fd()) != 0)
        throw nichtGeschrieben(m_ziel, errno);
    if (const int nummer = datei.schliessen())
        throw nichtGeschrieben(m_ziel, nummer);
    ueberZielBenennen(m_ziel, name);
    m_aktiv = false;
}

void dateiSchreiben(const QString& pfad, const std::function<void(const DateiTeilSchreiben&)>& erzeugen)
{
    QByteArray vorlage;
    Deskriptor datei(zwischendateiAnlegen(pfad, vorlage));
    struct Aufraeumen {
        const char* name;
        bool aktiv = true;
        ~Aufraeumen() { if (aktiv) ::unlink(name); }
    } aufraeumen{vorlage.constData()};
    const auto nichtGeschrieben = [&](int nummer) { return ::nichtGeschrieben(pfad, nummer); };

    const auto alles = [&](const char* p, qsizetype rest) {
        while (rest > 0) {
            const ssize_t n = ::write(datei.fd(), p, std::size_t(std::min<qsizetype>(rest, 1 << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw nichtGeschrieben(errno);
            p += n;
            rest -= n;
        }
    };
    // Small pieces are gathered, large ones go out as they are.
    constexpr qsizetype kPuffer = 1 << 20;
    std::vector<char> puffer;
    puffer.reserve(std::size_t(kPuffer));
    erzeugen([&](QByteArrayView teil) {
        if (qsizetype(puffer.size()) + teil.size() > kPuffer) {
            alles(puffer.data(), qsizetype(puffer.size()));
            puffer.clear();
        }
        if (teil.size() >= kPuffer)
            alles(teil.data(), teil.size());
        else
            puffer.insert(puffer.end(), teil.begin(), teil.end());
    });
    alles(puffer.data(), qsizetype(puffer.size()));
    if (::fsync(datei.fd()) != 0)
        throw nichtGeschrieben(errno);
    if (const int nummer = datei.schliessen())
        throw nichtGeschrieben(nummer);
    ueberZielBenennen(pfad, vorlage);
    aufraeumen.aktiv = false;
}

void dateiSchreiben(const QString& pfad, QByteArrayView inhalt)
{
    dateiSchreiben(pfad, [inhalt](const DateiTeilSchreiben& schreiben) { schreiben(inhalt); });
}

QByteArray zeilenAlsWin1252(const QStringList& zeilen, bool ohneLetztenUmbruch)
{
    qsizetype groesse = 0;
    for (const QString& z : zeilen)
        groesse += z.size() + 2;
    QByteArray bytes;
    bytes.reserve(groesse);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        bytes += inWin1252(zeilen[i]);
        if (!ohneLetztenUmbruch || i + 1 < zeilen.size())
            bytes += "\r\n";
    }
    return bytes;
}
