#include "platform/TextDatei.h"

#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
    case EPERM: return QStringLiteral("Zugriff verweigert");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Datenträger voll");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Ordner nicht gefunden");
    case EROFS: return QStringLiteral("Datenträger ist schreibgeschützt");
    case EFBIG: return QStringLiteral("Datei zu groß");
    case ENAMETOOLONG: return QStringLiteral("Dateiname zu lang");
    case EISDIR: return QStringLiteral("Das ist ein Ordner");
    case EIO: return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE: return QStringLiteral("Zu viele offene Dateien");
    case ENOMEM: return QStringLiteral("Nicht genug Arbeitsspeicher");
    default: return QStringLiteral("Systemfehler %1").arg(fehlerNummer);
    }
}

namespace {

// The plain system calls rather than QFile: their error numbers give the German reason, where Qt only offers
// an English text.
class Deskriptor {
public:
    explicit Deskriptor(int fd = -1) : m_fd(fd) { }
    ~Deskriptor() { schliessen(); }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return m_fd; }
    int loesen()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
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

// A file that is missing where its folder exists is "Datei nicht gefunden"; the folder's absence is the
// platform's usual reason.
QString leseGrund(int nummer, const QString& pfad)
{
    if (nummer == ENOENT && QFileInfo(QFileInfo(pfad).absolutePath()).isDir())
        return QStringLiteral("Datei nicht gefunden");
    return systemGrund(nummer);
}

VeldraFehler nichtGeoeffnet(const QString& pfad, int nummer)
{
    return VeldraFehler(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(pfad, leseGrund(nummer, pfad)));
}

VeldraFehler nichtGelesen(const QString& pfad, int nummer)
{
    return VeldraFehler(QStringLiteral("Datei %1 kann nicht gelesen werden. %2.").arg(pfad, systemGrund(nummer)));
}

} // namespace

EingabeDatei::EingabeDatei(const QString& pfad) : m_pfad(pfad)
{
    Deskriptor datei(::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC));
    if (datei.fd() < 0)
        throw nichtGeoeffnet(pfad, errno);
    struct stat info { };
    if (::fstat(datei.fd(), &info) != 0)
        throw nichtGeoeffnet(pfad, errno);
    if (S_ISDIR(info.st_mode))
        throw nichtGeoeffnet(pfad, EISDIR);
    if (S_ISREG(info.st_mode))
        m_groesse = info.st_size;
    m_fd = datei.loesen();
}

EingabeDatei::~EingabeDatei()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qsizetype EingabeDatei::lesen(char* ziel, qsizetype hoechstens)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, ziel, std::size_t(std::min<qsizetype>(hoechstens, 1 << 30)));
        if (n >= 0)
            return qsizetype(n);
        if (errno != EINTR)
            throw nichtGelesen(m_pfad, errno);
    }
}

void EingabeDatei::springen(qint64 position)
{
    if (::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        throw nichtGelesen(m_pfad, errno);
}

QByteArray dateiLesen(const QString& pfad, qint64 hoechstens)
{
    // Data compiled into the program (":/..."), such as the shipped bank code file, lives in no file system.
    if (pfad.startsWith(QStringLiteral(":/"))) {
        QFile eingebaut(pfad);
        if (!eingebaut.open(QIODevice::ReadOnly))
            throw VeldraFehler(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.")
                                   .arg(pfad, QStringLiteral("Datei nicht gefunden")));
        return eingebaut.readAll();
    }
    EingabeDatei datei(pfad);
    const auto zuGross
        = [&] { return VeldraFehler(QStringLiteral("Die Datei %1 ist zu groß oder beschädigt.").arg(pfad)); };
    if (hoechstens >= 0 && datei.groesse() > hoechstens)
        throw zuGross();
    QByteArray inhalt;
    if (datei.groesse() > 0)
        inhalt.reserve(qsizetype(datei.groesse()));
    char puffer[1 << 16];
    while (const qsizetype n = datei.lesen(puffer, sizeof puffer)) {
        inhalt.append(puffer, n);
        // A file that grows while it is read, or a pipe, is held to the same bound.
        if (hoechstens >= 0 && inhalt.size() > hoechstens)
            throw zuGross();
    }
    return inhalt;
}

namespace {

VeldraFehler nichtErstellt(const QString& pfad, int nummer)
{
    return VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2.").arg(pfad, systemGrund(nummer)));
}

VeldraFehler nichtGeschrieben(const QString& pfad, const QString& grund)
{
    return VeldraFehler(
        QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2. Eine vorhandene Datei bleibt unverändert.")
            .arg(pfad, grund));
}

VeldraFehler nichtGeschrieben(const QString& pfad, int nummer)
{
    return nichtGeschrieben(pfad, systemGrund(nummer));
}

// The file a write replaces: the target itself, or where its symbolic links lead (also to a file not there yet).
QString schreibZiel(const QString& pfad)
{
    QString ziel = QFileInfo(pfad).absoluteFilePath();
    for (int schritt = 0; schritt < 40; ++schritt) {
        const QFileInfo info(ziel);
        if (!info.isSymLink())
            return ziel;
        char verweis[4096];
        const ssize_t n = ::readlink(QFile::encodeName(ziel).constData(), verweis, sizeof verweis);
        if (n < 0 || n >= ssize_t(sizeof verweis))
            throw nichtErstellt(pfad, n < 0 ? errno : ENAMETOOLONG);
        const QString weiter = QFile::decodeName(QByteArray(verweis, qsizetype(n)));
        ziel = QDir::cleanPath(QFileInfo(weiter).isAbsolute() ? weiter : info.absolutePath() + u'/' + weiter);
    }
    throw nichtErstellt(pfad, ELOOP);
}

// Leftovers of our own temporary files for this target: exactly our name pattern, an ordinary file of ours that
// nobody holds locked (every writer holds its own) and that has not changed for a few seconds (the moment
// between a writer's creating and locking its file).
void resteEntfernen(const QFileInfo& ziel)
{
    const QByteArray ordner = QFile::encodeName(ziel.absolutePath());
    const QByteArray praefix = "." + QFile::encodeName(ziel.fileName()) + ".";
    DIR* verzeichnis = ::opendir(ordner.constData());
    if (!verzeichnis)
        return;
    const time_t jetzt = ::time(nullptr);
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        const QByteArrayView name(eintrag->d_name);
        if (name.size() != praefix.size() + 6 || !name.startsWith(praefix))
            continue;
        const QByteArrayView endung = name.sliced(praefix.size());
        if (!std::all_of(endung.begin(), endung.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        Deskriptor rest(
            ::openat(::dirfd(verzeichnis), eintrag->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat info { };
        if (rest.fd() < 0 || ::fstat(rest.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
            || jetzt - info.st_mtime < 3 || ::flock(rest.fd(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(::dirfd(verzeichnis), eintrag->d_name, 0);
    }
    ::closedir(verzeichnis);
}

// A new temporary file beside the target (so that a rename replaces the target in one step), with the mode the
// target has, or the usual one for a new file, locked while it lives. Returns its descriptor; vorlage then
// holds its name, ziel the file the rename replaces.
int zwischendateiAnlegen(const QString& pfad, QString& ziel, QByteArray& vorlage)
{
    ziel = schreibZiel(pfad);
    const QFileInfo info(ziel);
    // Renaming over a folder or a device would destroy it; only ordinary files are replaced.
    if (info.exists() && !info.isFile())
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 kann nicht erstellt werden. Unter diesem Namen steht keine gewöhnliche Datei.")
                .arg(pfad));
    resteEntfernen(info);
    vorlage = QFile::encodeName(info.absolutePath() + u'/' + u'.' + info.fileName()) + ".XXXXXX";
    Deskriptor datei(::mkostemp(vorlage.data(), O_CLOEXEC));
    if (datei.fd() < 0)
        throw nichtErstellt(pfad, errno);
    ::flock(datei.fd(), LOCK_EX | LOCK_NB);
    // mkostemp makes the file private; the target keeps its mode, a new file gets the usual one.
    struct stat alt { };
    mode_t modus;
    if (::stat(QFile::encodeName(ziel).constData(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    if (::fchmod(datei.fd(), modus) != 0) {
        const int nummer = errno;
        ::unlink(vorlage.constData());
        throw nichtErstellt(pfad, nummer);
    }
    return datei.loesen();
}

// Renames the finished temporary file over the target; the new name is on the disk only once the folder is.
void ueberZielBenennen(const QString& pfad, const QString& ziel, const QByteArray& vorlage)
{
    if (::rename(vorlage.constData(), QFile::encodeName(ziel).constData()) != 0)
        throw nichtGeschrieben(pfad, errno);
    Deskriptor ordner(
        ::open(QFile::encodeName(QFileInfo(ziel).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (ordner.fd() >= 0)
        ::fsync(ordner.fd());
}

} // namespace

ZwischenDatei::ZwischenDatei(const QString& ziel) : m_ziel(ziel)
{
    QByteArray vorlage;
    m_fd = zwischendateiAnlegen(ziel, m_wohin, vorlage);
    m_pfad = QFile::decodeName(vorlage);
}

ZwischenDatei::~ZwischenDatei()
{
    if (m_aktiv)
        ::unlink(QFile::encodeName(m_pfad).constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

void ZwischenDatei::uebernehmen()
{
    if (::fsync(m_fd) != 0)
        throw ::nichtGeschrieben(m_ziel, errno);
    ueberZielBenennen(m_ziel, m_wohin, QFile::encodeName(m_pfad));
    m_aktiv = false;
    ::close(m_fd);
    m_fd = -1;
}

QString ZwischenDatei::schreibGrund() const
{
    struct statvfs platz { };
    if (::fstatvfs(m_fd, &platz) == 0) {
        // root may write into the blocks kept back for it; anyone else may not.
        const unsigned long long frei = (::geteuid() == 0 ? platz.f_bfree : platz.f_bavail) * platz.f_frsize;
        if (frei < (1u << 20) || (platz.f_files > 0 && platz.f_favail == 0))
            return systemGrund(ENOSPC);
    }
    // A limit set on file sizes (ulimit -f) is the cause when a library fails under one: which of its files ran into
    // it, the one beside the target or one of the library's own, the library does not say.
    struct rlimit grenze { };
    if (::getrlimit(RLIMIT_FSIZE, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY)
        return systemGrund(EFBIG);
    return {};
}

VeldraFehler ZwischenDatei::nichtGeschrieben(const QString& sonst) const
{
    const QString grund = schreibGrund();
    return ::nichtGeschrieben(m_ziel, grund.isEmpty() ? sonst : grund);
}

void dateiGroessenSignalIgnorieren()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

void dateiSchreiben(const QString& pfad, const std::function<void(const DateiTeilSchreiben&)>& erzeugen)
{
    QByteArray vorlage;
    QString ziel;
    Deskriptor datei(zwischendateiAnlegen(pfad, ziel, vorlage));
    struct Aufraeumen {
        const char* name;
        bool aktiv = true;
        ~Aufraeumen()
        {
            if (aktiv)
                ::unlink(name);
        }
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
    ueberZielBenennen(pfad, ziel, vorlage);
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
