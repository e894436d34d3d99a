// Downloads from a local HTTPS server: what is sent, what is accepted, and every certificate
// that must be refused.
#include "platform/pobieranie/TPobieraczPlikow.h"
#include "tests/wspolne/SerwerHttps.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using tavik::TPobieraczPlikow;
using tavik::TUstawieniaPobierania;
using tavik::testy::TCertyfikatyTestowe;
using tavik::testy::TSerwerHttps;

namespace {

// Runs TPobieraczPlikow against a local TSerwerHttps that serves files from a temporary folder the
// fixture fills before each test. Every download goes through Pobierz, which either returns the
// bytes or writes them to a QBuffer. The tests then read Blad and Przerwano on the same
// downloader, to tell a refused or failed transfer from one stopped on request. The reading of
// certificate subjects by CzytajPodmiot is checked on its own, with no server. Limit is 1 MiB,
// well above the 200000-byte file, so it does not affect tests about other things.
constexpr qint64 Limit = 1 << 20;

class Pobieranie : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without
        // certificates or a folder.
        ASSERT_TRUE(TCertyfikatyTestowe::Wspolne().Gotowe());
        ASSERT_TRUE(katalog_.isValid());
        tresc_.resize(200000);
        // The content depends on the position: byte 0 is 'a', byte 25 is 'z', byte 26 is 'a'
        // again. Swapped or shifted pieces therefore show up when the result is compared, which a
        // constant fill would hide.
        for (int i = 0; i < tresc_.size(); ++i) tresc_[i] = char('a' + i % 26);
        QFile f(katalog_.filePath("plik.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QFile buffers the write; the destructor of f closes the file as SetUp ends, so the
        // server finds it complete.
        f.write(tresc_);
    }
    // Trusts the test CA and, unless a test names another subject, expects the one in the good
    // server certificate. Other settings keep their defaults.
    TUstawieniaPobierania ustawienia(const QString& podmiot = TCertyfikatyTestowe::PodmiotSerwera()) const {
        TUstawieniaPobierania u;
        u.OczekiwanyPodmiot = podmiot;
        u.PlikCA = TCertyfikatyTestowe::Wspolne().Plik("ca.pem");
        return u;
    }
    // Removed with its content when the fixture object goes, which is after the servers, local to
    // the test bodies, are destroyed.
    QTemporaryDir katalog_;
    QByteArray tresc_;
};

TEST_F(Pobieranie, SendsBothHeadersAndKeepsCookies) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    TPobieraczPlikow p(ustawienia());
    // The order matters: this request brings the cookie, and the next one, on the same downloader,
    // must send it back.
    EXPECT_EQ(p.Pobierz(serwer.Adres() + "/ciastko", Limit), QByteArray("ok")) << p.Blad().toStdString();
    const QString naglowki = QString::fromUtf8(p.Pobierz(serwer.Adres() + "/naglowki", Limit));
    // The newline is part of the expected text, so a value with something appended after it fails
    // too.
    EXPECT_TRUE(naglowki.contains("User-Agent: Mozilla/5.0\n")) << naglowki.toStdString();
    EXPECT_TRUE(naglowki.contains("Accept: application/json,application/x-javascript\n")) << naglowki.toStdString();
    EXPECT_TRUE(naglowki.contains("Cookie: sesja=abc123\n")) << naglowki.toStdString();
}

TEST_F(Pobieranie, FollowsRedirectsToHttpsOnly) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    TPobieraczPlikow p(ustawienia());
    // A relative target keeps the scheme and host of the request, so this redirect stays on https.
    EXPECT_EQ(p.Pobierz(serwer.Adres() + "/przekieruj?do=/plik.bin", Limit), tresc_) << p.Blad().toStdString();
    const QString naHttp = serwer.Adres().replace("https:", "http:") + "/plik.bin";
    EXPECT_TRUE(p.Pobierz(serwer.Adres() + "/przekieruj?do=" + naHttp, Limit).isEmpty());
    EXPECT_FALSE(p.Blad().isEmpty());
}

TEST_F(Pobieranie, RefusesEveryOtherCertificate) {
    const QString dobry = TCertyfikatyTestowe::PodmiotSerwera();
    // Each row pairs a server certificate with the subject asked for. The case of attribute names,
    // the spacing and the quoting may differ; the values, the number of parts and their order may
    // not.
    const struct {
        const char* certyfikat;
        QString podmiot;
        bool przyjety;
    } przypadki[] = {
        {"serwer", dobry, true},
        {"serwer", " cn=localhost ,O=Tavik Test,  C=PL", true},
        {"serwer", "CN=localhost, O=Inna Firma, C=PL", false},
        {"serwer", "CN=localhost, O=Tavik Test", false},
        {"serwer", "C=PL, O=Tavik Test, CN=localhost", false},
        {"serwer", "", false},
        {"serwer", "CN = localhost, O = Tavik Test, C = PL", true},  // as openssl prints it
        {"serwer", "CN=localhost, O=\"Tavik Test\", C=PL", true},
        {"serwer", "CN=localhost, O=Tavik Test, C=PL, ", false},
        {"serwer", "CN=localhost+O=Tavik Test, C=PL", false},
        // A comma inside a value: the certificate has two parts, not three.
        {"przecinek", dobry, false},
        {"przecinek", "CN=localhost, O=\"Tavik Test, C=PL\"", true},
        {"przecinek", "CN=localhost, O=Tavik Test\\, C=PL", true},
        // One multi-valued part is not two parts, whichever order its attributes are named in.
        {"wielowartosciowy", dobry, false},
        {"wielowartosciowy", "CN=localhost+O=Tavik Test, C=PL", true},
        {"wielowartosciowy", "O=Tavik Test + CN=localhost, C=PL", true},
        // An attribute the setting does not name.
        {"dodatkowy", dobry, false},
        {"dodatkowy", "CN=localhost, OU=Biuro, O=Tavik Test, C=PL", true},
        {"inna_nazwa", "CN=inny.example, O=Tavik Test, C=PL", false},
        {"wygasly", dobry, false},
        {"obcy", dobry, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.certyfikat) + " / " + p.podmiot.toStdString());
        TSerwerHttps serwer(p.certyfikat, katalog_.path());
        ASSERT_TRUE(serwer.Dziala());
        TPobieraczPlikow pobieracz(ustawienia(p.podmiot));
        QByteArray dane;
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        EXPECT_EQ(pobieracz.Pobierz(serwer.Adres() + "/plik.bin", bufor, Limit), p.przyjety)
            << pobieracz.Blad().toStdString();
        // A refused certificate must leave the buffer empty, not partly filled, and must leave a
        // message.
        EXPECT_EQ(dane.isEmpty(), !p.przyjety);
        EXPECT_EQ(pobieracz.Blad().isEmpty(), p.przyjety);
    }
}

TEST(PodmiotCertyfikatu, ReadsTheSettingAsADistinguishedName) {
    using N = TPobieraczPlikow::TNazwa;
    const QString cn = "2.5.4.3", o = "2.5.4.10", c = "2.5.4.6";
    // The outer list holds the parts, the inner one the attributes of a part: "CN=a+O=b, C=PL"
    // gives two parts, the first with two attributes. Escaped hex pairs are bytes of UTF-8, so
    // \C5\81 is one letter, "Ł". Plain spaces around a value are dropped, but an escaped one
    // stays. One bad part spoils the whole text: "CN=a, b" gives nullopt, not just the CN.
    const struct {
        const char* tekst;
        std::optional<N> nazwa;
    } przypadki[] = {
        {"CN=a, O=b", N{{{cn, "a"}}, {{o, "b"}}}},
        {"cn=a,o=b", N{{{cn, "a"}}, {{o, "b"}}}},
        {"commonName=a", N{{{cn, "a"}}}},
        {"2.5.4.3=a", N{{{cn, "a"}}}},
        {"O=\"x, y\", C=PL", N{{{o, "x, y"}}, {{c, "PL"}}}},
        {"O=\"x \\\" y\"", N{{{o, "x \" y"}}}},
        {"O=x\\, y\\+z", N{{{o, "x, y+z"}}}},
        {"O=\\C5\\81\\C3\\B3d\\C5\\BA", N{{{o, "Łódź"}}}},
        {"O=Łódź", N{{{o, "Łódź"}}}},
        {"CN=a+O=b, C=PL", N{{{cn, "a"}, {o, "b"}}, {{c, "PL"}}}},
        {"O=  x y  ", N{{{o, "x y"}}}},
        {"O=x\\ ", N{{{o, "x "}}}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"CN", std::nullopt},
        {"CN=a, b", std::nullopt},
        {"CN=a,", std::nullopt},
        {"NIEZNANY=a", std::nullopt},
        {"O=\"niezamknięty", std::nullopt},
        {"O=\"x\"y", std::nullopt},
        {"O=x\"y", std::nullopt},
        {"=a", std::nullopt},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const auto wynik = TPobieraczPlikow::CzytajPodmiot(QString::fromUtf8(p.tekst));
        // Fatal, because the comparison below dereferences both optionals.
        ASSERT_EQ(wynik.has_value(), p.nazwa.has_value());
        if (wynik) {
            EXPECT_EQ(*wynik, *p.nazwa);
        }
    }
}

TEST_F(Pobieranie, ReportsProgressAgainstTheAnnouncedSize) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    for (const char* droga : {"/plik.bin", "/bez_dlugosci/plik.bin"}) {
        SCOPED_TRACE(droga);
        TPobieraczPlikow p(ustawienia());
        QByteArray dane;
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        // Starting from -1 tells a callback that never ran from one that reported a total of 0.
        qint64 ostatnie = 0, oczekiwane = -1;
        ASSERT_TRUE(p.Pobierz(serwer.Adres() + droga, bufor, Limit, [&](qint64 odebrano, qint64 razem) {
            ostatnie = odebrano;
            oczekiwane = razem;
        })) << p.Blad().toStdString();
        EXPECT_EQ(dane, tresc_);
        EXPECT_EQ(ostatnie, tresc_.size());
        // Without an announced size the total is reported as 0, while the received count still
        // reaches 200000.
        EXPECT_EQ(oczekiwane, QString(droga).startsWith("/bez") ? 0 : tresc_.size());
    }
}

TEST_F(Pobieranie, RefusesMoreThanTheLimitAndMissingFiles) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    TPobieraczPlikow p(ustawienia());
    for (const char* droga : {"/plik.bin", "/bez_dlugosci/plik.bin"}) {
        QByteArray dane;
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        // The limit is 199999, one byte short of the file. When no size is announced, only the
        // count of received bytes can show the excess.
        EXPECT_FALSE(p.Pobierz(serwer.Adres() + droga, bufor, tresc_.size() - 1)) << droga;
        // Some data may already be in the buffer when the limit is hit, so only completeness is
        // ruled out.
        EXPECT_LT(dane.size(), tresc_.size());
        EXPECT_TRUE(p.Blad().contains("większa")) << p.Blad().toStdString();
    }
    EXPECT_TRUE(p.Pobierz(serwer.Adres() + "/nie_ma.bin", Limit).isEmpty());
    EXPECT_TRUE(p.Blad().contains("404")) << p.Blad().toStdString();
}

TEST_F(Pobieranie, StopsAStalledDownloadWhenAsked) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    // Declared before the downloader, which holds its address, so it is destroyed after it.
    std::atomic<bool> przerwij{false};
    TPobieraczPlikow p(ustawienia(), &przerwij);
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    // The server sends half and then waits for a minute: the flag set once data came ends it.
    EXPECT_FALSE(p.Pobierz(serwer.Adres() + "/wolno/plik.bin", bufor, Limit, [&](qint64 odebrano, qint64) {
        // Waiting for the first bytes makes the stop hit a transfer under way, not one still
        // connecting.
        if (odebrano > 0) przerwij = true;
    }));
    EXPECT_TRUE(p.Przerwano());
    EXPECT_LT(dane.size(), tresc_.size());
}

TEST_F(Pobieranie, GivesUpOnAServerThatFallsSilent) {
    TSerwerHttps serwer("serwer", katalog_.path());
    ASSERT_TRUE(serwer.Dziala());
    TUstawieniaPobierania u = ustawienia();
    u.CzasOdczytuMs = 1000;  // the server stays silent for a minute after half the file
    TPobieraczPlikow p(u);
    // Half the file has arrived by then, but this form of Pobierz returns nothing rather than a
    // truncated file.
    EXPECT_TRUE(p.Pobierz(serwer.Adres() + "/wolno/plik.bin", Limit).isEmpty());
    EXPECT_EQ(p.Blad(), "serwer nie odpowiada");
    EXPECT_FALSE(p.Przerwano());
}

TEST_F(Pobieranie, NoServerGivesNothing) {
    TPobieraczPlikow p(ustawienia());
    // Port 1 on loopback: nobody listens there.
    EXPECT_TRUE(p.Pobierz("https://127.0.0.1:1/dwp/download/moduly/wersje.xml", Limit).isEmpty());
    EXPECT_FALSE(p.Blad().isEmpty());
    // A failed connection is an error, not a stop: Przerwano stays false when nobody asked for
    // one.
    EXPECT_FALSE(p.Przerwano());
}

}  // namespace
