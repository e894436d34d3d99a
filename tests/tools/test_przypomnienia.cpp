// The reminders of missing documents as tavik-remind sends them, against the loopback SMTP
// server: who gets one, once per company-month, the exclusions, the dry run, a locked row, a
// server that refuses a recipient, the timer's working day, and the letter's variables.
#include "tools/tavik-remind/PrzypomnieniaWsadowe.h"

#include "tests/mail/SrodowiskoPoczty.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "tests/wspolne/PomocRtf.h"
#include "tests/wspolne/SerwerSmtp.h"

#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "ledger/UPrzypomnienia.h"
#include "platform/crypto/krypto.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

using namespace poczta;
namespace klucze = tavik::klucze;

namespace {

QString Tresc(const QString& eml) {
    QFile f(eml);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

class Przypomnienia : public testing::Test {
protected:
    SrodowiskoPoczty p;
    QString klucz = QString::fromLatin1(krypto::nowyKluczAes().toBase64());
    int alfa = 0, beta = 0, gamma = 0;  // month rows of March 2024
    QString wyjscie, bledy;

    void SetUp() override {
        p.serwerBezLogowania(klucz);
        ustaw(klucze::W_PRZYPOMNIENIE_TEMAT, QStringLiteral("Brak dokumentów za {MIESIAC_SLOWO} {ROK}"));
        p.s.parametry->ZapiszStrumien(
            tavik::TParametry::FirmaModulu, tavik::TParametry::KluczUzytkownika(klucze::W_PRZYPOMNIENIE_WZOR_RTF, 1),
            testy::Rtf("Szanowni Pa\\'f1stwo, \\{ODBIORCA_NAZWA\\}: czekamy na dokumenty za \\{MIESIAC_NR\\}/\\{ROK\\}."
                       " \\{NADAWCA_NAZWA\\}\\par"));
        // The three companies on the board of user 1; Beta's documents are in, Gamma is archived.
        for (int r : {p.rosterAlfa, p.rosterBeta, p.rosterGamma}) p.s.opiekun(r, 1);
        p.ustawRoster(p.rosterGamma, QStringLiteral("ARCHIWALNA"), 1);
        alfa = p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"DOK_DOSTARCZONE", 0}});
        beta = p.s.wstawWierszDanych(Beta, NowakJan, 2024, 3, {{"DOK_DOSTARCZONE", 1}});
        gamma = p.s.wstawWierszDanych(Gamma, 0, 2024, 3, {});
    }

    void ustaw(QLatin1StringView k, const QString& v) { ustawUzytkownika(*p.s.parametry, 1, k, v); }

    void naSerwer(const testy::SerwerSmtp& serwer) {
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        ustaw(klucze::PORT, QString::number(serwer.port()));
    }

    tavik::KodWyjscia uruchom(tavik::TOpcjePrzypomnien o, QDate dzis = QDate(2024, 4, 10)) {
        wyjscie.clear();
        bledy.clear();
        QTextStream out(&wyjscie), err(&bledy);
        return tavik::PrzypomnijNaPolaczeniu(p.s.polaczenie, *p.s.parametry, *p.s.start.InfoFirmy(), o, dzis,
                                             &p.s.raport, out, err);
    }
    static tavik::TOpcjePrzypomnien marzec(bool proba = false) {
        tavik::TOpcjePrzypomnien o;
        o.Rok = 2024;
        o.Miesiac = 3;
        o.Proba = proba;
        return o;
    }

    // Runs `co` once, as soon as the server has stored its first message (while it holds the
    // reply), from the events the dispatch lets run while it waits.
    static std::unique_ptr<QTimer> poPrzyjeciu(const testy::SerwerSmtp& serwer, std::function<void()> co) {
        auto t = std::make_unique<QTimer>();
        t->setInterval(10);
        QTimer* wsk = t.get();
        QObject::connect(wsk, &QTimer::timeout, [wsk, &serwer, co] {
            if (serwer.wiadomosci().isEmpty()) return;
            wsk->stop();
            co();
        });
        t->start();
        return t;
    }

    // Another instance of the batch on the same installation (another workstation's timer),
    // started at once with attachments of its own, to run later.
    struct InnaInstancja {
        tavik::TPolaczenie polaczenie;
        tavik::TRaport raport;
        tavik::TStartModulu start{polaczenie, raport};
        explicit InnaInstancja(tavik::TPolaczenie& wzor) {
            polaczenie.SciezkaHosta = wzor.SciezkaHosta;
            polaczenie.SciezkaModulu = wzor.SciezkaModulu;
            polaczenie.Baza = wzor.Baza;
            polaczenie.IdUzytkownika = wzor.IdUzytkownika;
            polaczenie.NumerFirmy = wzor.NumerFirmy;
            polaczenie.UstawWdrozenie(wzor.Wdrozenie());
            EXPECT_EQ(start.Uruchom(), tavik::TWynikStartu::Udany) << start.Blad().toStdString();
        }
    };
    tavik::KodWyjscia uruchom(InnaInstancja& i) {
        wyjscie.clear();
        bledy.clear();
        QTextStream out(&wyjscie), err(&bledy);
        return tavik::PrzypomnijNaPolaczeniu(i.polaczenie, *i.start.Parametry(), *i.start.InfoFirmy(), marzec(),
                                             QDate(2024, 4, 10), &i.raport, out, err);
    }

    int ile(const char* sql) { return int(fb::scalar(p.s.glowna(), QString::fromLatin1(sql)).toInt()); }
    int logi() { return ile("select count(*) from P7341_ZLD_LOG"); }
    tavik::TStanPrzypomnien stan() { return tavik::TPrzypomnienia(p.s.polaczenie, *p.s.parametry).Stan(2024, 3); }
};

// Only Alfa qualifies (Beta's documents are in, Gamma is archived); its reminder is a log row of
// kind 0 with the variables filled, recorded for its company-month; a second run sends nothing.
TEST_F(Przypomnienia, TylkoKwalifikujaceSieRazNaMiesiac) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    ASSERT_EQ(uruchom(marzec()), tavik::Zakonczono) << bledy.toStdString() << wyjscie.toStdString();
    ASSERT_EQ(serwer.wiadomosci().size(), 1) << wyjscie.toStdString();
    const QString eml = Tresc(serwer.wiadomosci().first());
    EXPECT_TRUE(eml.contains(QStringLiteral("<biuro@alfa.pl>"))) << eml.left(2000).toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("[1/1] Alfa Sp. z o.o. <biuro@alfa.pl>: wysłano"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("E-mail został wysłany"))) << "the report is printed";
    EXPECT_EQ(logi(), 1);
    EXPECT_EQ(ile("select TYP_MAILA from P7341_ZLD_LOG"), 0);
    EXPECT_EQ(fb::scalar(p.s.glowna(), "select TEMAT from P7341_ZLD_LOG").toString(),
              QStringLiteral("Brak dokumentów za marzec 2024"));
    const QString tresc = fb::scalar(p.s.glowna(), "select ADRES_EMAIL_DO from P7341_ZLD_LOG").toString();
    EXPECT_EQ(tresc, QStringLiteral("biuro@alfa.pl"));
    const QByteArray html = fb::scalar(p.s.glowna(), "select TERESC from P7341_ZLD_LOG").toBytes();
    EXPECT_TRUE(html.contains("Alfa Sp. z o.o.: czekamy na dokumenty za 03/2024. Biuro Rachunkowe Rachmistrz"))
        << html.toStdString();
    EXPECT_TRUE(p.s.kolumna(Alfa, 0, 2024, 3, QStringLiteral("ZUS_DATA_MAILA")).isNull()) << "no stamp of another kind";
    const auto s = stan();
    EXPECT_TRUE(s.Wyslane.contains({Alfa, 0}));
    EXPECT_EQ(s.Wyslane.size(), 1);

    ASSERT_EQ(uruchom(marzec()), tavik::Zakonczono) << bledy.toStdString();
    EXPECT_EQ(serwer.wiadomosci().size(), 1) << "nothing new the second time";
    EXPECT_EQ(logi(), 1);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("do wysłania 0, już przypomniane 1"))) << wyjscie.toStdString();

    // A roster row without an address does not qualify either.
    p.ustawRoster(p.rosterGamma, QStringLiteral("ARCHIWALNA"), 0);
    EXPECT_TRUE(tavik::TPrzypomnienia(p.s.polaczenie, *p.s.parametry).BezDokumentow(2024, 3).contains(gamma));
    p.ustawRoster(p.rosterGamma, QStringLiteral("EMAIL"), QStringLiteral("  "));
    EXPECT_EQ(tavik::TPrzypomnienia(p.s.polaczenie, *p.s.parametry).BezDokumentow(2024, 3), QSet<int>{alfa});
}

// The exclusion holds for its company and year only, and can be lifted.
TEST_F(Przypomnienia, WylaczonaFirmaNicNieDostaje) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    tavik::TPrzypomnienia pr(p.s.polaczenie, *p.s.parametry);
    ASSERT_TRUE(pr.UstawWylaczenie(Alfa, 0, 2024, true));
    ASSERT_TRUE(pr.UstawWylaczenie(Beta, NowakJan, 2025, true));
    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono);
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    EXPECT_EQ(logi(), 0);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("wyłączone firmy 1"))) << wyjscie.toStdString();
    EXPECT_TRUE(stan().Wylaczone.contains({Alfa, 0}));
    EXPECT_FALSE(stan().Wylaczone.contains({Beta, NowakJan})) << "another year's exclusion";

    ASSERT_TRUE(pr.UstawWylaczenie(Alfa, 0, 2024, false));
    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono);
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
}

// The dry run names who would get what, sends nothing and writes nothing.
TEST_F(Przypomnienia, ProbaNicNieWysylaAniNieZapisuje) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    const int parametry = ile("select count(*) from WTY_PARAMETRY");
    ASSERT_EQ(uruchom(marzec(true)), tavik::Zakonczono) << bledy.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("[1/1] Alfa Sp. z o.o. <biuro@alfa.pl>: Brak dokumentów za marzec 2024")))
        << wyjscie.toStdString();
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    EXPECT_EQ(logi(), 0);
    EXPECT_EQ(ile("select count(*) from WTY_PARAMETRY"), parametry);
    EXPECT_TRUE(stan().Wyslane.isEmpty());
}

// A template without a subject or without a letter sends nothing, also in the dry run: no
// client gets an empty reminder.
TEST_F(Przypomnienia, BezTematuLubTresciNicNieWychodzi) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    const QString klucz = tavik::TParametry::KluczUzytkownika(klucze::W_PRZYPOMNIENIE_WZOR_RTF, 1);
    const QByteArray tresc = p.s.parametry->CzytajStrumien(tavik::TParametry::FirmaModulu, klucz);
    const struct {
        const char* temat;
        bool zTrescia;
        const char* brak;
    } przypadki[] = {{" ", true, "nie ma tematu."}, {"Dokumenty", false, "nie ma treści."}};
    for (const auto& c : przypadki) {
        ustaw(klucze::W_PRZYPOMNIENIE_TEMAT, QString::fromLatin1(c.temat));
        p.s.parametry->ZapiszStrumien(tavik::TParametry::FirmaModulu, klucz, c.zTrescia ? tresc : QByteArray());
        for (bool proba : {true, false}) {
            EXPECT_EQ(uruchom(marzec(proba)), tavik::BladOdswiezania) << c.brak;
            EXPECT_TRUE(bledy.contains(QString::fromUtf8(c.brak))) << bledy.toStdString();
        }
    }
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    EXPECT_EQ(logi(), 0);
}

// A row another user holds is skipped with the dispatch's notice and stays due; the next run,
// once it is free, sends it.
TEST_F(Przypomnienia, ZablokowanyWierszPominiety) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    testy::DrugiUzytkownik drugi(p.s.sciezkaGlownej());
    const QString zajety = tavik::TBlokada::KluczDanych(Alfa, 0, 2024, 3);
    ASSERT_TRUE(drugi.zablokuj(zajety));
    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("pominięto, dane edytuje inny użytkownik"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("E-mail nie został wysłany, ponieważ dane są aktualnie edytowane przez "
                                                "innego użytkownika.")));
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    EXPECT_EQ(logi(), 0);
    EXPECT_TRUE(stan().Wyslane.isEmpty());
    drugi.odblokuj(zajety);

    // Another run sending the row (a window's batch, a second tavik-remind) is named as such.
    const QString wysylany = QStringLiteral("P7341_ZLD_WYSYLKA_") + zajety;
    ASSERT_TRUE(drugi.zablokuj(wysylany));
    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("pominięto, ten wiersz wysyła właśnie inne uruchomienie wysyłki")))
        << wyjscie.toStdString();
    EXPECT_FALSE(wyjscie.contains(QStringLiteral("edytuje")));
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    drugi.odblokuj(wysylany);

    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono);
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
}

// A recipient the server refuses: exit status 4, the error in the report, no log row and no
// record for that row; the other row goes.
TEST_F(Przypomnienia, OdmowaSerweraKodNiezerowyBezWpisu) {
    fb::exec(p.s.glowna(), QStringLiteral("update P7341_ZLD_DANE set DOK_DOSTARCZONE = 0 where ID = :ID"), {{"ID", beta}});
    p.s.glowna().commitRetaining();
    testy::OpcjeSerwera o;
    o.odrzucAdres = QStringLiteral("biuro@alfa.pl");
    testy::SerwerSmtp serwer(o);
    naSerwer(serwer);
    EXPECT_EQ(uruchom(marzec()), tavik::NieudaneZapisy) << wyjscie.toStdString();
    EXPECT_TRUE(bledy.contains(QStringLiteral("nie udało się wysłać przypomnień: 1"))) << bledy.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Serwer pocztowy zwrócił następujący komunikat: 550"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Alfa Sp. z o.o. <biuro@alfa.pl>: BŁĄD, nie wysłano")));
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
    EXPECT_EQ(logi(), 1);
    EXPECT_EQ(fb::scalar(p.s.glowna(), "select ADRES_EMAIL_DO from P7341_ZLD_LOG").toString(), QStringLiteral("jan@nowak.pl"));
    const auto s = stan();
    EXPECT_FALSE(s.Wyslane.contains({Alfa, 0}));
    EXPECT_TRUE(s.Wyslane.contains({Beta, NowakJan}));
}

// SIGTERM while the server holds its reply to the end of the data (5 s): the run gives the
// message up after a short wait for the reply, well within the program's time to end, and says
// it does not know whether it arrived; the next run does not remind the company again and says
// why.
TEST_F(Przypomnienia, StopPodczasOdpowiedziNieWysylaDrugiRaz) {
    testy::OpcjeSerwera o;
    o.wstrzymajOdpowiedzMs = 5000;
    testy::SerwerSmtp serwer(o);
    naSerwer(serwer);
    const auto stop = poPrzyjeciu(serwer, [] { tavik::ZadajZakonczenia(SIGTERM); });
    QElapsedTimer zegar;
    zegar.start();
    const tavik::KodWyjscia kod = uruchom(marzec());
    const qint64 trwalo = zegar.elapsed();
    tavik::ZadajZakonczenia(0);
    EXPECT_EQ(kod, tavik::Przerwano) << wyjscie.toStdString() << bledy.toStdString();
    EXPECT_LT(trwalo, 4000) << "within the time the program has to end";
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Nie wiadomo, czy serwer pocztowy przyjął e-mail"))) << wyjscie.toStdString();
    EXPECT_EQ(logi(), 0);
    EXPECT_FALSE(stan().Wyslane.contains({Alfa, 0}));

    EXPECT_EQ(uruchom(marzec()), tavik::Zakonczono) << wyjscie.toStdString() << bledy.toStdString();
    EXPECT_EQ(serwer.wiadomosci().size(), 1) << "no company reminded twice";
    EXPECT_TRUE(wyjscie.contains(QStringLiteral(
        "Alfa Sp. z o.o. <biuro@alfa.pl>: pominięto, nie wiadomo, czy poprzednie przypomnienie dotarło")))
        << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("nie wiadomo, czy dotarł. Nie wysłano go ponownie."))) << wyjscie.toStdString();
}

// The database lost while the server holds its reply: the message is taken, but neither the
// register nor the reminder mark can be written, and the report names the cause; the next run
// (another instance's) does not remind the company again and says it is uncertain.
TEST_F(Przypomnienia, BazaUtraconaPoWysylceNieWysylaDrugiRaz) {
    testy::OpcjeSerwera o;
    o.wstrzymajOdpowiedzMs = 1000;
    testy::SerwerSmtp serwer(o);
    naSerwer(serwer);
    InnaInstancja druga(p.s.polaczenie);
    const fb::Value glowna = fb::scalar(p.s.glowna(), "select current_connection from rdb$database");
    const auto utrata = poPrzyjeciu(serwer, [&] {
        fb::Database administrator;
        administrator.setName(p.s.sciezkaGlownej());
        administrator.connect();
        fb::exec(administrator, "delete from mon$attachments where mon$attachment_id = :G", {{"G", glowna}});
        administrator.commitRetaining();
    });
    uruchom(marzec());
    EXPECT_EQ(serwer.wiadomosci().size(), 1);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("E-mail został wysłany"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Nie udało się zapisać e-maila w rejestrze wysłanych maili: ")))
        << wyjscie.toStdString();

    EXPECT_EQ(uruchom(druga), tavik::Zakonczono) << wyjscie.toStdString() << bledy.toStdString();
    EXPECT_EQ(serwer.wiadomosci().size(), 1) << "no company reminded twice";
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("nie wiadomo, czy dotarł. Nie wysłano go ponownie."))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Nie wiadomo, czy dotarły: 1"))) << wyjscie.toStdString();
}

// Without a month: nothing while reminders are off or before their working day (April 2024
// begins with Easter Monday, so its 5th working day is the 8th); from then on, the month before.
TEST_F(Przypomnienia, BezOkresuWedlugUstawienIDniaRoboczego) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    const struct {
        const char* wlaczone;
        const char* dzien;
        QDate dzis;
        int wiadomosci;
        const char* komunikat;
    } przypadki[] = {
        {nullptr, nullptr, QDate(2024, 4, 20), 0, "są wyłączone"},
        {"1", "5", QDate(2024, 4, 5), 0, "od 5. dnia roboczego miesiąca (2024-04-08)"},
        {"1", nullptr, QDate(2024, 4, 5), 0, "(2024-04-08)"},
        {"1", "5", QDate(2024, 4, 8), 1, "za 2024-03"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.dzis.toString(Qt::ISODate).toStdString());
        ustaw(klucze::PRZYPOMNIENIA, c.wlaczone ? QString::fromLatin1(c.wlaczone) : QStringLiteral("0"));
        ustaw(klucze::PRZYPOMNIENIA_DZIEN, c.dzien ? QString::fromLatin1(c.dzien) : QString());
        EXPECT_EQ(uruchom(tavik::TOpcjePrzypomnien{}, c.dzis), tavik::Zakonczono) << bledy.toStdString();
        EXPECT_TRUE(wyjscie.contains(QString::fromUtf8(c.komunikat))) << wyjscie.toStdString();
        EXPECT_EQ(serwer.wiadomosci().size(), c.wiadomosci);
    }
}

// A month that was never refreshed (no row on the board) ends with a line saying so and a
// status of its own, for the month given and for the timer's previous month alike.
TEST_F(Przypomnienia, MiesiacBezWierszyKonczySieBledem) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    naSerwer(serwer);
    ustaw(klucze::PRZYPOMNIENIA, QStringLiteral("1"));
    tavik::TOpcjePrzypomnien luty = marzec(true);
    luty.Miesiac = 2;
    for (const auto& [opcje, dzis] : {std::pair{luty, QDate(2024, 4, 10)}, std::pair{tavik::TOpcjePrzypomnien{}, QDate(2024, 5, 20)}}) {
        EXPECT_EQ(uruchom(opcje, dzis), tavik::MiesiacBezWierszy) << wyjscie.toStdString();
        const QString ostatnia = bledy.trimmed().split(QLatin1Char('\n')).last();
        EXPECT_TRUE(ostatnia.contains(QStringLiteral("nie ma żadnego wiersza"))) << bledy.toStdString();
        EXPECT_TRUE(ostatnia.contains(QStringLiteral("nie był odświeżony"))) << bledy.toStdString();
    }
    EXPECT_EQ(serwer.wiadomosci().size(), 0);
    EXPECT_EQ(logi(), 0);
}

TEST(DzienRoboczy, SwietaIWeekendy) {
    const struct {
        int rok, miesiac, n;
        QDate oczekiwany;
    } przypadki[] = {
        {2024, 4, 1, QDate(2024, 4, 2)},    // Easter Monday
        {2024, 5, 1, QDate(2024, 5, 2)},    // 1 May; 3 May is a Friday holiday
        {2024, 5, 2, QDate(2024, 5, 6)},
        {2024, 5, 23, QDate(2024, 5, 31)},  // Corpus Christi on the 30th: May has 20 working days
        {2025, 12, 18, QDate(2025, 12, 29)},  // Christmas Eve a day off from 2025
        {2024, 12, 17, QDate(2024, 12, 24)},
        {2024, 1, 1, QDate(2024, 1, 2)},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(tavik::DzienRoboczyMiesiaca(c.rok, c.miesiac, c.n), c.oczekiwany)
            << c.rok << "-" << c.miesiac << " #" << c.n;
    EXPECT_EQ(tavik::PoprzedniMiesiac(QDate(2025, 1, 7)), (std::pair<int, int>{2024, 12}));
}

TEST(RaportKonsoli, BezZnacznikow) {
    EXPECT_EQ(tavik::RaportJakoTekst(QStringLiteral("E-mail do: <b>A &amp; B</b> Adres: <i>a@b.pl</i><br><font "
                                                    "color=\"green\">E-mail został wysłany<br></Font><hr>")),
              QStringLiteral("E-mail do: A & B Adres: a@b.pl\nE-mail został wysłany\n----"));
}

}  // namespace
