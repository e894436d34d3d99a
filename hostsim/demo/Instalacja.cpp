/*
 * Builds a ready-to-run demo host folder from a build tree and a set of options. utworzInstalacje
 * checks the options first, then copies programs, libraries and modules, creates and fills the
 * databases, and finally writes config.xml, sesja.ini and the module's ini file. The credentials
 * resolved by poswiadczenia serve both to create the databases and to fill the configuration
 * files, and one freshly made key ties config.xml to the module settings. Failures leave as
 * exceptions carrying a message for the user, while progress goes to the text stream.
 */
#include "hostsim/demo/Instalacja.h"

#include "hostsim/demo/GeneratorDemo.h"
#include "hostsim/demo/PlanDemo.h"

#include "hostsim/schema/KonfiguracjaXml.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/fb/fb.h"
#include "platform/crypto/krypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>
#include <QVariant>

#include <functional>
#include <tuple>

namespace demo {
namespace {

// Marked noreturn, so callers can use it as the failing branch of a check without returning a
// value afterwards.
[[noreturn]] void blad(const QString& tekst) { throw std::runtime_error(tekst.toStdString()); }

// Copies a file, or re-creates a symbolic link with the same (relative) target name.
void kopiujPlik(const QFileInfo& zrodlo, const QString& cel) {
    // QFile::copy and QFile::link refuse to overwrite an existing target, so it has to go first. A
    // target that does not exist is the normal case, hence the ignored result.
    QFile::remove(cel);
    if (zrodlo.isSymLink()) {
        // symLinkTarget gives an absolute path; only its last part is kept, so the new link points
        // to a sibling in the destination folder. A link to /b/lib/libx.so.1 becomes a link to
        // libx.so.1, which means that file must be copied into the same folder too.
        if (!QFile::link(QFileInfo(zrodlo.symLinkTarget()).fileName(), cel))
            blad(QStringLiteral("Nie można utworzyć dowiązania %1").arg(cel));
        return;
    }
    if (!QFile::copy(zrodlo.absoluteFilePath(), cel))
        blad(QStringLiteral("Nie można skopiować %1 do %2").arg(zrodlo.absoluteFilePath(), cel));
    QFile::setPermissions(cel, zrodlo.permissions());
}

void kopiujFolder(const QString& zrodlo, const QString& cel) {
    QDir().mkpath(cel);
    // Hidden and System are needed to list dot files and broken links as well, which the plain
    // filter leaves out.
    const QFileInfoList wpisy = QDir(zrodlo).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& w : wpisy) {
        const QString c = cel + QLatin1Char('/') + w.fileName();
        // isDir follows links, so without the second test a link to a folder would be descended
        // into and copied as a real folder instead of being re-created as a link.
        if (w.isDir() && !w.isSymLink()) kopiujFolder(w.absoluteFilePath(), c);
        else kopiujPlik(w, c);
    }
}

void zapiszIni(const QString& plik, const QList<std::tuple<QString, QString, QVariant>>& wartosci) {
    QSettings s(plik, QSettings::IniFormat);
    for (const auto& [grupa, klucz, wartosc] : wartosci) s.setValue(grupa + QLatin1Char('/') + klucz, wartosc);
    // QSettings writes lazily; the explicit sync forces the write now, so that status reports a
    // failure while it can still be turned into an exception.
    s.sync();
    if (s.status() != QSettings::NoError) blad(QStringLiteral("Nie można zapisać pliku %1").arg(plik));
}

struct Serwer {
    QString nazwa, port, ip;
};
// Splits at the first slash: "db1/3051" gives name db1 and port 3051, and plain "db1" gets
// Firebird's default port 3050. The ip field is filled only for localhost or a name already in
// dotted form, where digits are matched but not range-checked; for other names it stays empty, as
// no lookup is made.
Serwer rozbierzSerwer(const QString& tekst) {
    Serwer s;
    s.nazwa = tekst.section(QLatin1Char('/'), 0, 0).trimmed();
    s.port = tekst.contains(QLatin1Char('/')) ? tekst.section(QLatin1Char('/'), 1).trimmed()
                                              : QStringLiteral("3050");
    if (s.nazwa.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        s.ip = QStringLiteral("127.0.0.1");
    else if (QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(s.nazwa).hasMatch())
        s.ip = s.nazwa;
    return s;
}

// Creates one database, main or company, and hands it to the callback while still connected. The
// schema must come before the callback, because the generator expects existing tables without
// rows. Only fb::Error is translated here, to add the connection string to the message; other
// exceptions pass through unchanged.
void utworzBaze(const QString& polaczenie, const Poswiadczenia& p, bool glowna,
                const std::function<void(fb::Database&)>& wypelnij) {
    fb::Database db;
    db.setUser(p.uzytkownik);
    db.setPassword(p.haslo);
    try {
        db.create(polaczenie, QStringLiteral("WIN1250"));
        glowna ? schemat::utworzBazeGlowna(db) : schemat::utworzBazeFirmy(db);
        wypelnij(db);
        db.disconnect();
    } catch (const fb::Error& e) {
        blad(QStringLiteral("Nie udało się utworzyć bazy danych %1: %2").arg(polaczenie, e.message()));
    }
}

}  // namespace

// User and password fall back independently, so a user given by the caller can be paired with a
// password from the environment or the file.
Poswiadczenia poswiadczenia(const QString& uzytkownik, const QString& haslo, const QString& plikHasla) {
    Poswiadczenia p{uzytkownik, haslo};
    if (p.uzytkownik.isEmpty()) p.uzytkownik = qEnvironmentVariable("ISC_USER");
    if (p.uzytkownik.isEmpty()) p.uzytkownik = QStringLiteral("SYSDBA");
    if (p.haslo.isEmpty()) p.haslo = qEnvironmentVariable("ISC_PASSWORD");
    if (p.haslo.isEmpty()) {
        QFile f(plikHasla);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            static const QRegularExpression wiersz(QStringLiteral("^\\s*ISC_PASSWORD\\s*=\\s*\"?([^\"]*)\"?\\s*$"));
            while (!f.atEnd()) {
                const auto m = wiersz.match(QString::fromUtf8(f.readLine()).trimmed());
                // There is no break, so the last matching line wins. The quotes are optional and
                // not captured: both ISC_PASSWORD="abc" and ISC_PASSWORD=abc yield abc. Without a
                // match, or with an unreadable file, the password stays empty and the default
                // below applies.
                if (m.hasMatch()) p.haslo = m.captured(1);
            }
        }
    }
    if (p.haslo.isEmpty()) p.haslo = QStringLiteral("masterkey");
    return p;
}

// The checks on folder and company count run before anything is created, so a rejected call leaves
// the disk untouched. A later failure is not rolled back: what was written stays, and a second run
// into the same folder then throws FolderNiePusty until it is emptied.
void utworzInstalacje(const OpcjeInstalacji& o, QTextStream& out) {
    const QFileInfo info(o.folder);
    if (info.exists() && !info.isDir())
        throw FolderNiePusty(QStringLiteral("%1 jest plikiem, a nie folderem. Podaj nowy albo pusty folder.")
                                 .arg(info.absoluteFilePath())
                                 .toStdString());
    // Hidden and system entries count too, so a folder holding just a dot file is refused. A
    // folder that does not exist yet skips both checks and is created below.
    if (info.exists() && !QDir(o.folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw FolderNiePusty(QStringLiteral("Folder %1 istnieje i nie jest pusty. Podaj nowy albo pusty folder, "
                                            "aby nie nadpisać istniejących plików.")
                                 .arg(info.absoluteFilePath())
                                 .toStdString());
    if (o.liczbaFirm < 1 || o.liczbaFirm > 99999) blad(QStringLiteral("Liczba firm musi wynosić od 1 do 99999."));

    // Made absolute because this path ends up in the database connection strings and in the
    // configuration files, which must not depend on the current directory.
    const QString dir = QDir::cleanPath(info.absoluteFilePath());
    const QString lib = dir + QStringLiteral("/lib"), moduly = dir + QStringLiteral("/Moduly"),
                  dane = dir + QStringLiteral("/dane");
    for (const QString& f : {dir, lib, moduly, dane})
        if (!QDir().mkpath(f)) blad(QStringLiteral("Nie można utworzyć folderu %1").arg(f));

    // Programs of the build tree: bin/brevik-host, lib/, Moduly/.
    const QDir bin(o.folderProgramow);
    const QString drzewo = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("..")));
    const QFileInfo host(bin.absoluteFilePath(QStringLiteral("brevik-host")));
    // A missing host program gives only a warning; the databases and settings are still produced.
    if (host.exists()) {
        kopiujPlik(host, dir + QStringLiteral("/brevik-host"));
        out << "Program hosta:       " << dir << "/brevik-host\n";
    } else {
        out << "Uwaga: brak programu hosta " << host.absoluteFilePath()
            << " (zbuduj cel brevik-host); instalacja nie ma programu do uruchomienia.\n";
    }
    QStringList biblioteki;
    // The trailing wildcard also picks up versioned names and the links between them, so that the
    // links kopiujPlik re-creates find their targets in lib.
    for (const QFileInfo& f : QDir(drzewo + QStringLiteral("/lib"))
                                  .entryInfoList({QStringLiteral("libbrevikrt.so*"), QStringLiteral("libtavikfb.so*")},
                                                 QDir::Files | QDir::System, QDir::Name)) {
        kopiujPlik(f, lib + QLatin1Char('/') + f.fileName());
        biblioteki << f.fileName();
    }
    out << "Biblioteki:          " << lib << " (" << (biblioteki.isEmpty() ? QStringLiteral("brak") : biblioteki.join(", ")) << ")\n";
    if (QFileInfo(drzewo + QStringLiteral("/Moduly")).isDir()) {
        kopiujFolder(drzewo + QStringLiteral("/Moduly"), moduly);
        out << "Moduły:              " << moduly << " (skopiowane z " << drzewo << "/Moduly)\n";
    } else {
        out << "Moduły:              " << moduly << " (pusty folder: moduł nie jest jeszcze zbudowany)\n";
    }

    // Databases.
    const Poswiadczenia p = poswiadczenia(o.uzytkownik, o.haslo);
    // Firebird takes a remote database as host/port:path, so "db1/3051" yields
    // db1/3051:/x/dane/BREVIK.FDB. The path is then opened by the server process, whereas without
    // a prefix it is a local file.
    const QString prefiks = o.serwer.isEmpty() ? QString() : o.serwer + QLatin1Char(':');
    const PlanDemo plan = planDemo(o.liczbaFirm, o.dzis.year());
    // The generator keeps a reference to the plan, so the plan must outlive it. The same generator
    // object serves the main database first and then the companies, carrying its state from one to
    // the next.
    GeneratorDemo generator(plan, o.dzis);
    const QString sciezkaGlownej = dane + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej);
    utworzBaze(prefiks + sciezkaGlownej, p, true, [&](fb::Database& db) { generator.wypelnijBazeGlowna(db); });
    for (const PlanFirmy& f : plan.firmy) {
        const QString sciezka = dane + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(f.numer);
        utworzBaze(prefiks + sciezka, p, false, [&](fb::Database& db) { generator.wypelnijBazeFirmy(f, db); });
    }
    out << "Bazy danych:         " << dane << ": " << schemat::kPlikBazyGlownej << ", "
        << schemat::nazwaPlikuBazyFirmy(1)
        << (o.liczbaFirm > 1 ? QStringLiteral(" … ") + schemat::nazwaPlikuBazyFirmy(o.liczbaFirm) : QString())
        << (o.serwer.isEmpty() ? QStringLiteral(" (pliki lokalne, silnik wbudowany)")
                               : QStringLiteral(" (przez serwer ") + o.serwer + QLatin1Char(')'))
        << "\n";
    out << "Dane demonstracyjne: " << plan.uzytkownicy.size() << " użytkowników, " << plan.firmy.size()
        << " firm, lata " << plan.rokPoprzedni << "–" << plan.rokBiezacy << ", " << generator.liczbaWierszy()
        << " wierszy\n";

    // Configuration, session and the module's deployment settings.
    const QString klucz = krypto::nowyKluczKonfiguracji();
    konfiguracja::WpisSerwera wpis;
    wpis.nazwa = QString::fromLatin1(kNazwaKonfiguracji);
    // Without a server the network fields keep their defaults.
    if (!o.serwer.isEmpty()) {
        const Serwer s = rozbierzSerwer(o.serwer);
        wpis.serwer = s.nazwa;
        wpis.port = s.port;
        wpis.ip = s.ip;
        wpis.protokol = konfiguracja::Tcp;
    }
    // The bare path without the server prefix, since the server is described by its own fields.
    wpis.sciezka = sciezkaGlownej;
    wpis.uzytkownik = p.uzytkownik;
    wpis.haslo = p.haslo;
    konfiguracja::zapiszKonfiguracje(dir + QStringLiteral("/config.xml"), {wpis}, klucz);
    out << "Konfiguracja:        " << dir << "/config.xml (konfiguracja \"" << kNazwaKonfiguracji << "\")\n";

    // The configuration name must equal the one of the entry written to config.xml, so both take
    // it from kNazwaKonfiguracji.
    zapiszIni(dir + QStringLiteral("/sesja.ini"),
              {{"sesja", "konfiguracja", QString::fromLatin1(kNazwaKonfiguracji)},
               {"sesja", "uzytkownik", plan.idAdministratora()},
               {"sesja", "baza_firmy", dane + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1)}});
    out << "Sesja:               " << dir << "/sesja.ini (użytkownik " << plan.uzytkownicy[0].nazwa
        << ", firma nr 1)\n";

    // The copied module tree may or may not contain this folder already; mkpath accepts both
    // cases.
    QDir().mkpath(moduly + QStringLiteral("/P7341"));
    const QString ustawienia = moduly + QStringLiteral("/P7341/P7341.ini");
    zapiszIni(ustawienia, {{"baza", "uzytkownik", p.uzytkownik},
                           // Kept enciphered with the configuration key, as config.xml keeps it.
                           {"baza", "haslo", krypto::zaszyfrujHaslo(p.haslo, klucz)},
                           {"host", "klucz_konfiguracji", klucz},
                           // The key of the stored SMTP passwords: 32 random bytes in Base64.
                           {"poczta", "klucz", QString::fromLatin1(krypto::nowyKluczAes().toBase64())},
                           {"wsparcie", "strona", QStringLiteral("https://wsparcie.brevik.example/zgloszenie")},
                           // No maker's server for a demo: nothing listens on port 1 of the
                           // loopback, so the update check ends at once and quietly.
                           {"aktualizacje", "adres", QStringLiteral("https://127.0.0.1:1")},
                           {"aktualizacje", "certyfikat", QStringLiteral("C=PL, O=Brevik, CN=*.brevik.example")}});
    // The file holds the configuration key and the mail key in readable form, so access is
    // narrowed to its owner. This has to follow zapiszIni, as the file must exist first.
    QFile::setPermissions(ustawienia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out << "Ustawienia modułu:   " << ustawienia << "\n";
    out << "\nUruchomienie: " << dir << "/brevik-host\n";
    out.flush();
}

}  // namespace demo
