// A host installation in a temporary folder: config.xml, the deployment settings beside a
// pretend main library, and a main database made with the host's schema.
#pragma once

#include "hostsim/schema/SchematHosta.h"
#include "platform/fb/fb.h"
#include "platform/crypto/krypto.h"
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testy {

// The constructor of Instalacja both encrypts the database password with this key and stores the
// key in the ini, so whoever reads the ini can decrypt the password. The two uses must stay the
// same.
inline const QString KluczTestowy = QStringLiteral("0b7d2a34-5c1e-4f8a-9d36-2e4c8b1a7f90");

// Lays out a host folder whose paths all derive from katalog. The constructor makes the folders
// and the ini; config.xml and the databases appear only when a test calls zapiszConfig() or the
// utworzBaze methods. The temporary folder is removed with the object, so it must outlive every
// connection and path taken from it.
struct Instalacja {
    QTemporaryDir katalog;
    QString host() const { return katalog.path() + QStringLiteral("/"); }
    // Only the folder of this path is created, no library file.
    QString modul() const { return katalog.path() + QStringLiteral("/Moduly/P7341/libP7341.so"); }
    QString dane() const { return katalog.path() + QStringLiteral("/dane/"); }

    Instalacja() {
        QDir().mkpath(katalog.path() + QStringLiteral("/Moduly/P7341"));
        QDir().mkpath(dane());
        QSettings ini(katalog.path() + QStringLiteral("/Moduly/P7341/P7341.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("host/klucz_konfiguracji"), KluczTestowy);
        ini.setValue(QStringLiteral("baza/uzytkownik"), QStringLiteral("DOMYSLNY"));
        ini.setValue(QStringLiteral("baza/haslo"), krypto::zaszyfrujHaslo(QStringLiteral("tajne"), KluczTestowy));
        ini.sync();
    }

    // Replaces an earlier config.xml. ASSERT_TRUE needs a void function and leaves only this one
    // on failure, so the calling test runs on.
    void zapiszConfig(const QByteArray& xml) const {
        QFile f(host() + QStringLiteral("config.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // One <server> entry.
    static QByteArray wpis(const QString& nazwa, const QString& uzytkownik, const QString& haslo,
                           const QString& sciezka = QString()) {
        // Arguments fill the numbered places, not the textual order: sciezka is %4 though PATH
        // comes before the user. They are inserted unescaped, so they must already be valid
        // attribute text.
        return QStringLiteral("<server NAME=\"%1\" SERVER=\"\" PORT=\"\" PATH=\"%4\" "
                              "DATABASE_USER=\"%2\" DATABASE_PASSWORD=\"%3\"/>")
            .arg(nazwa, uzytkownik, haslo, sciezka)
            .toUtf8();
    }
    // wpisy may be several wpis() results joined together.
    static QByteArray config(const QByteArray& wpisy) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<brevikq7>\n <configuration>\n  <servers>\n" +
               wpisy + "\n  </servers>\n </configuration>\n</brevikq7>\n";
    }

    tavik::TKonfiguracja konfiguracja(const QString& nazwa, const QString& sciezka = QString()) const {
        tavik::TKonfiguracja k;
        k.Nazwa = nazwa;
        k.Sciezka = sciezka;
        k.StringPolaczenia = sciezka;
        k.Protokol = 3;
        return k;
    }

    // Only sets the two paths; it opens no connection.
    void przygotuj(tavik::TPolaczenie& p) const {
        p.SciezkaHosta = host();
        p.SciezkaModulu = modul();
    }

    // Error logs written into the module folder.
    QStringList logi() const {
        return QDir(katalog.path() + QStringLiteral("/Moduly/P7341"))
            .entryList({QStringLiteral("ErrorLog_*.Txt")}, QDir::Files);
    }
    // Takes a bare file name as logi() returns it. A file that can't be opened reads as empty,
    // just like an empty log.
    QByteArray log(const QString& nazwa) const {
        QFile f(katalog.path() + QStringLiteral("/Moduly/P7341/") + nazwa);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A main database with the host's tables.
    QString utworzBazeGlowna() const {
        // The database has to be created before the schema can add its tables. The caller gets the
        // path, not the connection.
        const QString plik = dane() + QString::fromLatin1(schemat::kPlikBazyGlownej);
        fb::Database baza;
        baza.create(plik);
        schemat::utworzBazeGlowna(baza);
        return plik;
    }
    QString utworzBazeFirmy(int numer) const {
        const QString plik = dane() + schemat::nazwaPlikuBazyFirmy(numer);
        fb::Database baza;
        baza.create(plik);
        schemat::utworzBazeFirmy(baza);
        return plik;
    }
};

}  // namespace testy
