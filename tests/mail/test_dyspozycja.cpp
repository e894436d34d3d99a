// The dispatch of TWysylka against a real SMTP server on loopback (aiosmtpd, with the test CA):
// the batch over the selected rows on one session, the report, the month row's lock, the log
// rows and the stamps, test mode, preview and skip, a server that drops the connection, a
// missing attachment and the check of the server settings. The preview and the dialog are
// scripted; the prompts service answers by script.
#include "tests/mail/SrodowiskoPoczty.h"
#include "ledger/UParametryEmail.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "tests/wspolne/PomocRtf.h"
#include "tests/wspolne/SerwerSmtp.h"

#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "platform/crypto/krypto.h"
#include "platform/text/Cp1250.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace poczta;
using tavik::TPodglad;
using tavik::TWierszTablicy;
using tavik::TWysylka;
namespace klucze = tavik::klucze;

namespace {

const QString UZYTKOWNIK = QStringLiteral("biuro@test.tavik");
const QString HASLO = QStringLiteral("Tajne-Hasło-Biura-9");

testy::CertyfikatyTestowe& Certyfikaty() {
    static testy::CertyfikatyTestowe c;
    return c;
}

QJsonObject Koperta(const QString& eml) {
    QFile f(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The message as Python's email package reads it (tests/mail/sprawdz_wiadomosc.py).
QJsonObject Opis(const QString& eml) {
    QProcess p;
    p.start(QStringLiteral(TAVIK_PYTHON3), {QStringLiteral(TAVIK_SPRAWDZ_WIADOMOSC), eml});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QByteArray Plik(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Dyspozycja : public testing::Test {
protected:
    SrodowiskoPoczty p;
    QString klucz = QString::fromLatin1(krypto::nowyKluczAes().toBase64());
    QList<TPodglad> podglady;          // every preview shown, in order
    QList<bool> pominiecia;            // answers of the previews in mode 2, from the front
    QList<QString> dialogi;            // subjects the dialog was shown with
    QList<QString> uwagiDialogu;       // and the notes above its text field
    std::optional<tavik::TDodatkiWysylki> dodatki;  // what the dialog gives back

    void SetUp() override {
        ASSERT_TRUE(Certyfikaty().blad.isEmpty()) << Certyfikaty().blad.toStdString();
        tavik::TUstawieniaWdrozenia wd;
        wd.KluczHasel = klucz;
        wd.PlikCA = Certyfikaty().plik(QStringLiteral("ca.pem"));
        p.s.polaczenie.UstawWdrozenie(wd);
        ustaw(klucze::HOST, QStringLiteral(" localhost "));
        ustaw(klucze::USER, UZYTKOWNIK);
        ustaw(klucze::PASS, tavik::ChronHasloPoczty(HASLO, klucz));
        ustaw(klucze::TypAuth, QStringLiteral("satDefault"));
        ustaw(QLatin1StringView("W_ZUS_TEMAT"), QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
        ustaw(QLatin1StringView("W_WIADOMOSC_TEMAT"), QStringLiteral("Wiadomość {MIESIAC_NR}/{ROK}"));
        for (const char* k : {"W_ZUS_WZOR_RTF", "W_WIADOMOSC_WZOR_RTF"})
            p.s.parametry->ZapiszStrumien(
                tavik::TParametry::FirmaModulu, tavik::TParametry::KluczUzytkownika(QLatin1String(k), 1),
                testy::Rtf("Szanowni Pa\\'f1stwo, sk\\'b3adki ZUS: \\{ZUS_SUMA\\} z\\'b3.\\par \\{WIADOMOSC\\}\\par"));
        p.s.pytania.skrypt.odpowiedziTakNie = QList<bool>(8, true);
    }

    void ustaw(QLatin1StringView k, const QString& v) { ustawUzytkownika(*p.s.parametry, 1, k, v); }

    testy::OpcjeSerwera opcje(const QString& tryb, const QString& cert = QStringLiteral("serwer")) {
        return testy::OpcjeSerwera::Z(tryb, Certyfikaty(), UZYTKOWNIK, HASLO, cert);
    }
    void naSerwer(const testy::SerwerSmtp& serwer, const QString& ssl) {
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        ustaw(klucze::PORT, QString::number(serwer.port()));
        ustaw(klucze::SSL, ssl);
    }

    // Month rows of Alfa (the months given) with a ZUS sum of 100 × the month.
    QList<TWierszTablicy> wierszeAlfy(std::initializer_list<int> miesiace) {
        QList<TWierszTablicy> w;
        for (int m : miesiace)
            w << p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, m, {{"ZUS_SUMA", 100 * m}}));
        return w;
    }

    std::unique_ptr<TWysylka> wysylka(int typ, const QList<TWierszTablicy>& zaznaczone,
                                      std::optional<TWierszTablicy> biezacy = std::nullopt) {
        auto w = std::make_unique<TWysylka>(p.s.polaczenie, *p.s.parametry, typ);
        w->Dzis = [] { return QDate(2024, 4, 5); };
        w->Postep = &p.s.raport;
        w->Zaznaczone = zaznaczone;
        w->Biezacy = biezacy ? biezacy : (zaznaczone.isEmpty() ? std::nullopt : std::optional(zaznaczone.first()));
        w->Podglad = [this](const TPodglad& pg) {
            podglady << pg;
            return pg.Tryb == TPodglad::Potwierdzenie && !pominiecia.isEmpty() && pominiecia.takeFirst();
        };
        w->DialogNL = [this](const QString& temat, const QString& uwaga) {
            dialogi << temat;
            uwagiDialogu << uwaga;
            return dodatki;
        };
        return w;
    }

    int logi() { return int(fb::scalar(p.s.glowna(), "select count(*) from P7341_ZLD_LOG").toInt()); }
    bool ostemplowany(int miesiac, const char* kolumna = "ZUS_DATA_MAILA") {
        return !p.s.kolumna(Alfa, 0, 2024, miesiac, QLatin1String(kolumna)).isNull();
    }
    QStringList tematy(const testy::SerwerSmtp& s) {
        QStringList t;
        for (const QString& eml : s.wiadomosci()) {
            const QByteArray b = Plik(eml);
            const qsizetype i = b.indexOf("Subject: ");
            t << QString::fromLatin1(b.mid(i + 9, b.indexOf('\r', i) - i - 9));
        }
        return t;
    }
    // The report, the log and every preview are free of the password.
    void bezHasla(const TWysylka& w) {
        EXPECT_FALSE(w.RaportHtml.contains(HASLO));
        const QString log = fb::scalar(p.s.glowna(), "select list(TEMAT || ADRES_EMAIL_DO) from P7341_ZLD_LOG").toString();
        EXPECT_FALSE(log.contains(HASLO));
        for (const TPodglad& pg : podglady) EXPECT_FALSE(pg.Html.contains(HASLO));
    }
};

// Each transport with its login: every row arrives once, on one connection, and is logged and
// stamped; the report says so per row with the copy lines as stored.
TEST_F(Dyspozycja, PartiaWKazdymTrybieJednaSesja) {
    const struct {
        const char* tryb;
        const char* ssl;
        const char* auth;
    } przypadki[] = {{"plain", "Brak", "satDefault"}, {"starttls", "STARTTLS", "satSASL"}, {"tls", "ImplicitTLS", "satDefault"}};
    int miesiac = 0;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tryb);
        testy::SerwerSmtp serwer(opcje(QLatin1String(c.tryb)));
        naSerwer(serwer, QLatin1String(c.ssl));
        ustaw(klucze::TypAuth, QLatin1String(c.auth));
        // The second login of "satSASL" is the one that must be used.
        ustaw(klucze::username2, QString::fromLatin1(c.auth) == QLatin1String("satSASL") ? UZYTKOWNIK : QStringLiteral("x"));
        ustaw(klucze::password2, tavik::ChronHasloPoczty(HASLO, klucz));
        if (QLatin1String(c.auth) == QLatin1String("satSASL")) ustaw(klucze::USER, QStringLiteral("zly@login"));
        const int m1 = ++miesiac, m2 = ++miesiac;
        const int przed = logi();
        auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({m1, m2}));
        w->WyslijMaile();
        ustaw(klucze::USER, UZYTKOWNIK);

        ASSERT_EQ(serwer.wiadomosci().size(), 2) << w->RaportHtml.toStdString();
        EXPECT_EQ(w->LiczbaPolaczen(), 1);
        EXPECT_EQ(tematy(serwer), (QStringList{QStringLiteral("ZUS %1/2024").arg(m1, 2, 10, QLatin1Char('0')),
                                               QStringLiteral("ZUS %1/2024").arg(m2, 2, 10, QLatin1Char('0'))}));
        const QJsonObject k = Koperta(serwer.wiadomosci().first());
        EXPECT_EQ(k.value("login").toString(), UZYTKOWNIK);
        EXPECT_EQ(k.value("rcpt_tos").toArray().size(), 4) << "To, two Cc and the Bcc";
        EXPECT_EQ(w->RaportHtml.count(QStringLiteral("<font color=\"green\">E-mail został wysłany<br></Font>")), 2);
        EXPECT_TRUE(w->RaportHtml.contains(
            QStringLiteral("E-mail do: <b>Alfa Sp. z o.o.</b> Adres: <i>biuro@alfa.pl</i><br>DW: <i>prezes@alfa.pl ; "
                           ";kadry@alfa.pl;</i><br>UDW: <i>archiwum@biuro.pl</i><br>")))
            << w->RaportHtml.toStdString();
        EXPECT_EQ(logi() - przed, 2);
        EXPECT_TRUE(ostemplowany(m1));
        EXPECT_TRUE(ostemplowany(m2));
        ASSERT_FALSE(podglady.isEmpty());
        EXPECT_EQ(podglady.last().Tryb, TPodglad::Raport);
        EXPECT_EQ(podglady.last().Html, w->RaportHtml);
        EXPECT_TRUE(dialogi.isEmpty()) << "kinds 1 to 3 show no dialog in a batch";
        bezHasla(*w);
        podglady.clear();
    }
    // The log row as the register reads it.
    fb::Query q(p.s.glowna());
    q.prepare(QStringLiteral("select FIRMA, UDZIALOWIEC, UZYTKOWNIK, TYP_MAILA, ADRES_EMAIL_DO, TEMAT, TERESC, "
                             "ZALACZNIKI from P7341_ZLD_LOG order by ID"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toString(), "Alfa Sp. z o.o.");
    EXPECT_EQ(q.field(1).toString(), "");
    EXPECT_EQ(q.field(2).toString(), p.s.polaczenie.NazwaUzytkownika);
    EXPECT_EQ(q.field(3).toInt(), 1);
    EXPECT_EQ(q.field(4).toString(), "biuro@alfa.pl");
    EXPECT_EQ(q.field(5).toString(), "ZUS 01/2024");
    const QString tresc = tavik::tekst::ZCp1250(q.field(6).toBytes());
    EXPECT_TRUE(tresc.contains(QStringLiteral("100,00"))) << tresc.toStdString();
    EXPECT_TRUE(q.field(7).toBytes().isEmpty());
}

// A refused login or certificate: the error lines of the report in red under the sums, nothing
// logged or stamped.
TEST_F(Dyspozycja, BladSerweraWRaporcieBezLoguIStempla) {
    // A refused login is tried once per batch (more could lock the office's account): the
    // other rows say why they were not sent. Certificate failures are met at every row.
    const struct {
        const char* opis;
        const char* tryb;
        const char* ssl;
        const char* cert;
        QString haslo;
        QString oczekiwany;
        int wierszy;
    } przypadki[] = {
        {"wrong password", "plain", "Brak", "serwer", QStringLiteral("zle-haslo"),
         QStringLiteral("Serwer pocztowy zwrócił następujący komunikat: 535 5.7.8 Authentication credentials invalid <br>"),
         1},
        {"certificate of another CA", "tls", "ImplicitTLS", "obcy", HASLO, QStringLiteral("Nie udało się wysłać e-maila: "),
         4},
        {"certificate for another name", "starttls", "RequireTLS", "inna_nazwa", HASLO,
         QStringLiteral("Nie udało się wysłać e-maila: "), 4},
    };
    int miesiac = 0;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        testy::SerwerSmtp serwer(opcje(QLatin1String(c.tryb), QLatin1String(c.cert)));
        naSerwer(serwer, QLatin1String(c.ssl));
        ustaw(klucze::PASS, tavik::ChronHasloPoczty(c.haslo, klucz));
        const int m1 = ++miesiac, m2 = ++miesiac, m3 = ++miesiac, m4 = ++miesiac;
        auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({m1, m2, m3, m4}));
        w->WyslijMaile();
        EXPECT_TRUE(serwer.wiadomosci().isEmpty());
        EXPECT_EQ(w->RaportHtml.count(c.oczekiwany), c.wierszy) << w->RaportHtml.toStdString();
        EXPECT_FALSE(w->RaportHtml.contains(QStringLiteral("E-mail został wysłany")));
        EXPECT_TRUE(w->RaportHtml.startsWith(QStringLiteral("<b>Wysłane: 0, pominięte: 0, nieudane: 4</b>")))
            << w->RaportHtml.toStdString();
        EXPECT_EQ(w->RaportHtml.count(QStringLiteral("<font color=\"red\">")), 4);
        EXPECT_EQ(logi(), 0);
        EXPECT_FALSE(ostemplowany(m1));
        EXPECT_FALSE(w->RaportHtml.contains(c.haslo));
        if (c.wierszy == 1) {
            EXPECT_EQ(serwer.logowania(), QStringList{QStringLiteral("odmowa")});
            EXPECT_EQ(w->RaportHtml.count(QStringLiteral("serwer pocztowy odrzucił logowanie wcześniej w tej wysyłce")), 3);
        }
    }
}

// A month row another user holds is not mailed; the others are, and our lock is given back.
TEST_F(Dyspozycja, ZablokowanyWierszJestPomijany) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    testy::DrugiUzytkownik drugi(p.s.sciezkaGlownej());
    const QString zajety = tavik::TBlokada::KluczDanych(Alfa, 0, 2024, 1);
    ASSERT_TRUE(drugi.zablokuj(zajety));
    auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({1, 2}));
    w->WyslijMaile();
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
    EXPECT_EQ(tematy(serwer), QStringList{"ZUS 02/2024"});
    EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral(
        "E-mail nie został wysłany, ponieważ dane są aktualnie edytowane przez innego użytkownika.<br><hr>")));
    EXPECT_EQ(logi(), 1);
    EXPECT_FALSE(ostemplowany(1));
    EXPECT_TRUE(ostemplowany(2));
    EXPECT_TRUE(drugi.wolny(tavik::TBlokada::KluczDanych(Alfa, 0, 2024, 2))) << "released after the send";
    drugi.odblokuj(zajety);
}

// Test mode with the preview on too: only the test preview, nothing sent, logged or stamped.
TEST_F(Dyspozycja, TrybTestowyNicNieWysylaINieStempluje) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    ustaw(klucze::TRYBTEST, QStringLiteral("1"));
    ustaw(klucze::PODGLAD, QStringLiteral("1"));
    ustaw(klucze::PODGLAD_MAX, QStringLiteral("1"));
    auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({1, 2}));
    w->WyslijMaile();
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
    EXPECT_EQ(logi(), 0);
    EXPECT_FALSE(ostemplowany(1));
    EXPECT_EQ(w->RaportHtml.count(QStringLiteral("<font color=\"green\">Tryb testowy - ok<br></Font><hr>")), 2);
    ASSERT_EQ(podglady.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(podglady[i].Tryb, TPodglad::Widok);
        EXPECT_EQ(podglady[i].Podpis, "Tryb testowy - adres: biuro@alfa.pl");
        EXPECT_EQ(podglady[i].Temat, QStringLiteral("ZUS %1/2024").arg(i + 1, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(podglady[i].Maksymalizuj);
        EXPECT_TRUE(podglady[i].Logo.isEmpty()) << "the logo file is not there";
    }
    EXPECT_EQ(podglady[2].Tryb, TPodglad::Raport);
    EXPECT_EQ(w->LiczbaPolaczen(), 0);
}

// "Pomiń" on the second of three: rows 1 and 3 go, row 2 is reported as skipped.
TEST_F(Dyspozycja, PominiecieDrugiegoZTrzech) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    ustaw(klucze::PODGLAD, QStringLiteral("1"));
    pominiecia = {false, true, false};
    auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({1, 2, 3}));
    w->WyslijMaile();
    EXPECT_EQ(tematy(serwer), (QStringList{"ZUS 01/2024", "ZUS 03/2024"}));
    EXPECT_EQ(w->RaportHtml.count(QStringLiteral("Pominięty przez operatora.<br><hr>")), 1);
    EXPECT_EQ(logi(), 2);
    EXPECT_TRUE(ostemplowany(1));
    EXPECT_FALSE(ostemplowany(2));
    EXPECT_TRUE(ostemplowany(3));
    ASSERT_EQ(podglady.size(), 4);
    EXPECT_EQ(podglady[1].Tryb, TPodglad::Potwierdzenie);
    EXPECT_EQ(podglady[1].Temat, "ZUS 02/2024");
}

// A server that closes the connection after the second of five messages, after its reply or
// before it: rows 3 to 5 still go, no message twice; the one the server may have taken without
// saying so is reported as uncertain, not logged and not stamped.
TEST_F(Dyspozycja, ZerwaniePoDrugimZPieciu) {
    for (bool przedOdpowiedzia : {false, true}) {
        SCOPED_TRACE(przedOdpowiedzia ? "before the reply" : "after the reply");
        p.s.glowna().execute(QStringLiteral("delete from P7341_ZLD_DANE"));
        p.s.glowna().execute(QStringLiteral("delete from P7341_ZLD_LOG"));
        p.s.glowna().commitRetaining();
        podglady.clear();
        testy::OpcjeSerwera o = opcje(QStringLiteral("starttls"));
        o.zerwijPo = 2;
        o.zerwijPrzedOdpowiedzia = przedOdpowiedzia;
        testy::SerwerSmtp serwer(o);
        naSerwer(serwer, QStringLiteral("STARTTLS"));
        ustaw(klucze::TypAuth, QStringLiteral("satDefault"));
        auto w = wysylka(tavik::typmaila::ZUS, wierszeAlfy({1, 2, 3, 4, 5}));
        w->WyslijMaile();
        EXPECT_EQ(tematy(serwer), (QStringList{"ZUS 01/2024", "ZUS 02/2024", "ZUS 03/2024", "ZUS 04/2024", "ZUS 05/2024"}))
            << w->RaportHtml.toStdString();
        EXPECT_EQ(w->LiczbaPolaczen(), 2);
        const int niepewne = w->RaportHtml.count(QStringLiteral("Nie wiadomo, czy serwer pocztowy przyjął e-mail"));
        EXPECT_EQ(niepewne, przedOdpowiedzia ? 1 : 0);
        EXPECT_EQ(logi(), przedOdpowiedzia ? 4 : 5);
        EXPECT_EQ(ostemplowany(2), !przedOdpowiedzia);
        for (int m : {1, 3, 4, 5}) EXPECT_TRUE(ostemplowany(m)) << m;
        if (!przedOdpowiedzia) continue;
        // The advice once, not inside every uncertain line.
        EXPECT_EQ(w->RaportHtml.count(QStringLiteral("ponownie")), 1) << w->RaportHtml.toStdString();
        EXPECT_EQ(w->RaportHtml.count(QStringLiteral("sprawdź u odbiorców")), 1) << w->RaportHtml.toStdString();

        // A later batch over the uncertain row asks first; "Nie" leaves it unsent and says why,
        // "Tak" sends it.
        const TWierszTablicy drugi =
            p.wiersz(fb::scalar(p.s.glowna(), "select ID from P7341_ZLD_DANE where MIESIAC = 2").toInt());
        const qsizetype pytan = p.s.pytania.skrypt.wpisy.size();
        p.s.pytania.skrypt.odpowiedziTakNie = {true, false};
        auto w2 = wysylka(tavik::typmaila::ZUS, {drugi});
        w2->WyslijMaile();
        EXPECT_EQ(serwer.wiadomosci().size(), 5);
        ASSERT_EQ(p.s.pytania.skrypt.wpisy.size(), pytan + 2);
        EXPECT_TRUE(p.s.pytania.skrypt.wpisy.last().tekst.startsWith(
            QStringLiteral("Poprzednia wysyłka tego rodzaju e-maila do firm: 1")))
            << p.s.pytania.skrypt.wpisy.last().tekst.toStdString();
        EXPECT_TRUE(w2->RaportHtml.startsWith(QStringLiteral("<b>Wysłane: 0, pominięte: 1, nieudane: 0</b>")))
            << w2->RaportHtml.toStdString();
        EXPECT_TRUE(w2->RaportHtml.contains(QStringLiteral("nie wiadomo, czy dotarł. Nie wysłano go ponownie.")));
        p.s.pytania.skrypt.odpowiedziTakNie = {true, true};
        auto w3 = wysylka(tavik::typmaila::ZUS, {drugi});
        w3->WyslijMaile();
        EXPECT_EQ(serwer.wiadomosci().size(), 6) << w3->RaportHtml.toStdString();
        EXPECT_TRUE(ostemplowany(2));
        EXPECT_TRUE(w3->NiepewnaWysylka(drugi).isEmpty());
        p.s.pytania.skrypt.odpowiedziTakNie = QList<bool>(8, true);
    }
}

// The register row is written whatever the subject and the address: what does not fit its
// column is cut with "…", what Windows-1250 lacks is "?", and the message itself keeps all of
// it. A subject longer than a mail header may be is refused before anything goes out.
TEST_F(Dyspozycja, RejestrPrzyjmujeKazdyTematAZbytDlugiegoNieWysyla) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    const QString dlugi = QStringLiteral("Składki ZUS ") + QString(248, QLatin1Char('x'));
    const QString adres = QString(64, QLatin1Char('a')) + QStringLiteral("@") + QString(60, QLatin1Char('b')) +
                          QStringLiteral(".") + QString(60, QLatin1Char('c')) + QStringLiteral(".") +
                          QString(40, QLatin1Char('d')) + QStringLiteral(".pl");
    const struct {
        const char* opis;
        QString temat;
        QString adres;
        QString wRejestrze;       // TEMAT
        QString adresWRejestrze;  // ADRES_EMAIL_DO
    } przypadki[] = {
        {"260 characters", dlugi, QStringLiteral("biuro@alfa.pl"), dlugi.left(199) + QChar(0x2026),
         QStringLiteral("biuro@alfa.pl")},
        {"arrow and tick", QStringLiteral("→ ✔ ZUS"), QStringLiteral("biuro@alfa.pl"), QStringLiteral("? ? ZUS"),
         QStringLiteral("biuro@alfa.pl")},
        {"230-character address", QStringLiteral("ZUS"), adres, QStringLiteral("ZUS"), adres.left(199) + QChar(0x2026)},
    };
    ASSERT_EQ(adres.size(), 230);
    int miesiac = 0;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Typed in the dialog: the settings store itself keeps Windows-1250.
        dodatki = tavik::TDodatkiWysylki{c.temat, QStringLiteral("Treść"), {}};
        p.ustawRoster(p.rosterAlfa, QStringLiteral("EMAIL"), c.adres);
        p.s.glowna().execute(QStringLiteral("delete from P7341_ZLD_LOG"));
        p.s.glowna().commitRetaining();
        const qsizetype przed = serwer.wiadomosci().size();
        auto w = wysylka(tavik::typmaila::Wiadomosc, wierszeAlfy({++miesiac}));
        w->WyslijMaile();
        ASSERT_EQ(serwer.wiadomosci().size(), przed + 1) << w->RaportHtml.toStdString();
        EXPECT_EQ(Opis(serwer.wiadomosci().last()).value("naglowki").toObject().value("Subject").toString(), c.temat);
        EXPECT_FALSE(w->RaportHtml.contains(QStringLiteral("Nie udało się zapisać e-maila"))) << w->RaportHtml.toStdString();
        EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral("skrócono"))) << w->RaportHtml.toStdString();
        fb::Query q(p.s.glowna());
        q.prepare(QStringLiteral("select TEMAT, ADRES_EMAIL_DO from P7341_ZLD_LOG"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.field(0).toString(), c.wRejestrze);
        EXPECT_EQ(q.field(1).toString(), c.adresWRejestrze);
    }

    // 700 Polish letters make more than 998 characters of encoded header.
    p.ustawRoster(p.rosterAlfa, QStringLiteral("EMAIL"), QStringLiteral("biuro@alfa.pl"));
    dodatki = tavik::TDodatkiWysylki{QString(700, QChar(0x17c)), QStringLiteral("Treść"), {}};
    const qsizetype przed = serwer.wiadomosci().size();
    const int logow = logi();
    const TWierszTablicy wiersz = wierszeAlfy({++miesiac}).first();
    auto w = wysylka(tavik::typmaila::Wiadomosc, {wiersz});
    w->WyslijMaile();
    EXPECT_EQ(serwer.wiadomosci().size(), przed);
    EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral("Temat wiadomości jest za długi: po zakodowaniu ma ")))
        << w->RaportHtml.toStdString();
    EXPECT_TRUE(w->RaportHtml.startsWith(QStringLiteral("<b>Wysłane: 0, pominięte: 0, nieudane: 1</b>")));
    EXPECT_EQ(logi(), logow);
    EXPECT_TRUE(w->NiepewnaWysylka(wiersz).isEmpty());
}

// Only a regular file is read as the logo or an attachment: a FIFO (which would hold the batch
// for ever) is refused with its name before anything goes out.
TEST_F(Dyspozycja, KolejkaFifoJakoLogoOdrzucona) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    QTemporaryDir katalog;
    const QString fifo = katalog.filePath(QStringLiteral("logo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (bool jakoLogo : {true, false}) {
        SCOPED_TRACE(jakoLogo ? "logo" : "attachment");
        ustaw(klucze::LOGO, jakoLogo ? fifo : QString());
        dodatki = tavik::TDodatkiWysylki{QStringLiteral("Wiadomość"), QStringLiteral("Treść"),
                                         jakoLogo ? QStringList{} : QStringList{fifo}};
        auto w = wysylka(tavik::typmaila::Wiadomosc, wierszeAlfy({jakoLogo ? 1 : 2}));
        w->WyslijMaile();
        EXPECT_TRUE(serwer.wiadomosci().isEmpty());
        EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral("„") + fifo + QStringLiteral("” nie jest zwykłym plikiem")))
            << w->RaportHtml.toStdString();
        EXPECT_EQ(w->LiczbaBledow(), 1);
    }
}

// A free message to two rows: the dialog once, the same text and attachments in both; a file
// gone since it was chosen goes out of the message, into a notice, and stays in the log row.
TEST_F(Dyspozycja, WiadomoscDoDwochZZalacznikiemKtoregoJuzNieMa) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    QTemporaryDir pliki;
    const QString jest = pliki.filePath(QStringLiteral("zestawienie.pdf"));
    const QString brak = pliki.filePath(QStringLiteral("usunięty.pdf"));
    {
        QFile f(jest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 zestawienie");
    }
    dodatki = tavik::TDodatkiWysylki{QStringLiteral("Prośba {MIESIAC_NR}/{ROK}"),
                                     QStringLiteral("Prosimy o wyciągi ✓.<BR>Dziękujemy."), {jest, brak}};
    const QList<TWierszTablicy> wiersze = wierszeAlfy({1, 2});
    auto w = wysylka(tavik::typmaila::Wiadomosc, wiersze);
    w->WyslijMaile();
    EXPECT_EQ(dialogi, QStringList{"Wiadomość {MIESIAC_NR}/{ROK}"});
    ASSERT_EQ(serwer.wiadomosci().size(), 2) << w->RaportHtml.toStdString();
    int nr = 0;
    for (const QString& eml : serwer.wiadomosci()) {
        const QJsonObject o = Opis(eml);
        EXPECT_EQ(o.value("naglowki").toObject().value("Subject").toString(),
                  QStringLiteral("Prośba %1/2024").arg(++nr, 2, 10, QLatin1Char('0')));
        QStringList nazwy;
        QString html;
        for (const QJsonValue& c : o.value("czesci").toArray()) {
            const QJsonObject cz = c.toObject();
            if (!cz.value("nazwa").isNull()) nazwy << cz.value("nazwa").toString();
            if (cz.value("typ").toString() == QLatin1String("text/html")) html = cz.value("tekst").toString();
        }
        EXPECT_EQ(nazwy, QStringList{"zestawienie.pdf"});
        EXPECT_TRUE(html.contains(QStringLiteral("Prosimy o wyciągi ✓.<BR>Dziękujemy."))) << html.toStdString();
    }
    EXPECT_EQ(w->RaportHtml.count(QStringLiteral("Nie znaleziono załącznika <i>") + brak), 2);
    EXPECT_EQ(logi(), 2);
    // The mark the register's code page lacks: the message has it, the register says it has not.
    EXPECT_EQ(w->RaportHtml.count(QStringLiteral("znaki spoza strony kodowej Windows-1250 zapisano jako \"?\"")), 2);
    const QString lista = tavik::tekst::ZCp1250(
        fb::scalar(p.s.glowna(), "select first 1 ZALACZNIKI from P7341_ZLD_LOG").toBytes());
    EXPECT_EQ(lista, jest + QStringLiteral("; ") + brak + QStringLiteral("; "));
    EXPECT_FALSE(ostemplowany(1)) << "the free message stamps nothing";
    // Both bodies carry the extra text.
    EXPECT_EQ(fb::scalar(p.s.glowna(), "select count(*) from P7341_ZLD_LOG where TEMAT starting with 'Pro'").toInt(), 2);
}

// One row: the dialog only for the free message or when switched on; its cancel or an empty
// text stops before anything is sent.
TEST_F(Dyspozycja, JedenWierszIDialog) {
    testy::SerwerSmtp serwer(opcje(QStringLiteral("plain")));
    naSerwer(serwer, QStringLiteral("Brak"));
    const TWierszTablicy wiersz = wierszeAlfy({3}).first();
    {
        SCOPED_TRACE("ZUS without the switch: no dialog, the stored subject");
        auto w = wysylka(tavik::typmaila::ZUS, {}, wiersz);
        w->WyslijMaile();
        EXPECT_TRUE(dialogi.isEmpty());
        EXPECT_EQ(tematy(serwer), QStringList{"ZUS 03/2024"});
    }
    {
        SCOPED_TRACE("ZUS with the switch, cancelled");
        ustaw(klucze::DODATKOWA_TRESC_EMAILA, QStringLiteral("1"));
        dodatki.reset();
        auto w = wysylka(tavik::typmaila::ZUS, {}, wiersz);
        w->WyslijMaile();
        EXPECT_EQ(dialogi, QStringList{"ZUS {MIESIAC_NR}/{ROK}"});
        EXPECT_EQ(serwer.wiadomosci().size(), 1);
        EXPECT_TRUE(w->RaportHtml.isEmpty());
    }
    {
        SCOPED_TRACE("no subject stored: the dialog offers the default one");
        ustaw(klucze::W_ZUS_TEMAT, QString());
        dialogi.clear();
        auto w = wysylka(tavik::typmaila::ZUS, {}, wiersz);
        w->WyslijMaile();
        EXPECT_EQ(dialogi, QStringList{tavik::OpisyWzorow()[tavik::typmaila::ZUS].DomyslnyTemat});
        EXPECT_FALSE(dialogi.value(0).isEmpty());
        ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
        dialogi.clear();
    }
    {
        SCOPED_TRACE("free message with an empty text");
        dodatki = tavik::TDodatkiWysylki{QStringLiteral("Temat"), QString(), {}};
        auto w = wysylka(tavik::typmaila::Wiadomosc, {}, wiersz);
        w->WyslijMaile();
        EXPECT_EQ(serwer.wiadomosci().size(), 1);
        EXPECT_TRUE(p.s.komunikaty().contains(QStringLiteral("Brak treści wiadomości!")));
    }
    {
        SCOPED_TRACE("No to the question");
        p.s.pytania.skrypt.odpowiedziTakNie = {false};
        auto w = wysylka(tavik::typmaila::ZUS, {}, wiersz);
        w->WyslijMaile();
        EXPECT_EQ(serwer.wiadomosci().size(), 1);
        EXPECT_TRUE(podglady.isEmpty() || podglady.last().Tryb == TPodglad::Raport);
    }
}

// The check of the settings, and a port of blanks that passes it and ends the batch at once.
TEST_F(Dyspozycja, SprawdzenieParametrowIPortZeSpacji) {
    for (QLatin1StringView k : {klucze::HOST, klucze::USER, klucze::PASS, klucze::PORT, klucze::MAIL}) ustaw(k, QString());
    TWysylka w(p.s.polaczenie, *p.s.parametry, tavik::typmaila::ZUS);
    EXPECT_EQ(w.SprawdzParametry(),
              QStringLiteral("Nie podano adresu hosta serwera pocztowego. \r\nNie podano nazwy użytkownika serwera "
                             "pocztowego. \r\nNie podano hasła użytkownika serwera pocztowego. \r\nNie podano portu "
                             "serwera pocztowego. \r\nNie podano adresu mailowego nadawcy (biura rachunkowego). \r\n"
                             "Aby wprowadzić brakujące parametry wysyłki, należy wejść w opcję \"Ustawienia\" i "
                             "zakładkę \"Parametry e-mail\". \r\n"));
    ustaw(klucze::HOST, QStringLiteral("localhost"));
    ustaw(klucze::USER, UZYTKOWNIK);
    ustaw(klucze::MAIL, QStringLiteral("biuro@rachmistrz.pl"));
    ustaw(klucze::PORT, QStringLiteral("  "));
    ustaw(klucze::PASS, tavik::ChronHasloPoczty(HASLO, klucz));
    EXPECT_EQ(w.SprawdzParametry(), QString());
    // Stored under another installation's key: said before the batch.
    ustaw(klucze::PASS, tavik::ChronHasloPoczty(HASLO, QString::fromLatin1(krypto::nowyKluczAes().toBase64())));
    EXPECT_TRUE(w.SprawdzParametry().startsWith(QStringLiteral("Zapisanego hasła serwera pocztowego nie można odczytać")));
    ustaw(klucze::PASS, tavik::ChronHasloPoczty(HASLO, klucz));

    auto batch = wysylka(tavik::typmaila::ZUS, wierszeAlfy({1, 2}));
    try {
        batch->WyslijMaile();
        ADD_FAILURE() << "a port of blanks ends the batch";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Port serwera pocztowego \"  \" nie jest")));
    }
    EXPECT_EQ(logi(), 0);
}

}  // namespace
