// Letters as the client receives them: sent to the loopback SMTP server and read back with
// Python's email package. The default subjects of the five templates after "Zapisz", a subject
// that would be empty, the text typed in the dialog in each notice, the logo only with its
// picture, a VAT letter with nothing in its tables, a civil partnership (what belongs to the
// company once per address, what belongs to a partner per partner), the question before a notice
// goes again, and the reminders' choice of rows.
#include "tests/mail/SrodowiskoPoczty.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "tests/wspolne/PomocRtf.h"
#include "tests/wspolne/SerwerSmtp.h"

#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "ledger/UParametryEmail.h"
#include "mail/uWyborPrzypomnien.h"
#include "platform/crypto/krypto.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace poczta;
using tavik::TDodatkiWysylki;
using tavik::TPodglad;
using tavik::TWierszTablicy;
using tavik::TWysylka;
namespace klucze = tavik::klucze;
namespace typmaila = tavik::typmaila;

namespace {

struct Odebrana {
    QString temat, do_, nazwaDo, html;
    QString tekst;  // the page as a reader sees it (entities decoded)
    QJsonArray czesci;
};

// The messages the server received, as Python's email package reads them.
QList<Odebrana> Odebrane(const testy::SerwerSmtp& serwer) {
    QList<Odebrana> wynik;
    for (const QString& eml : serwer.wiadomosci()) {
        QProcess p;
        p.start(QStringLiteral(TAVIK_PYTHON3), {QStringLiteral(TAVIK_SPRAWDZ_WIADOMOSC), eml});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        Odebrana w;
        w.temat = o["naglowki"].toObject()["Subject"].toString();
        const QJsonArray adresat = o["adresy"].toObject()["to"].toArray().first().toArray();
        w.nazwaDo = adresat.at(0).toString();
        w.do_ = adresat.at(1).toString();
        w.czesci = o["czesci"].toArray();
        for (const QJsonValue c : w.czesci)
            if (c.toObject()["typ"].toString() == QLatin1String("text/html")) w.html = c.toObject()["tekst"].toString();
        QTextDocument strona;
        strona.setHtml(w.html);
        w.tekst = strona.toPlainText().simplified();
        EXPECT_TRUE(o["defekty"].toArray().isEmpty());
        wynik << w;
    }
    return wynik;
}

QByteArray Szablon(const QString& plik) {
    QFile f(QStringLiteral(TAVIK_SZABLONY_ZRODLO "/") + plik);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    return f.readAll();
}

class ListyWyslane : public testing::Test {
protected:
    SrodowiskoPoczty p;
    testy::SerwerSmtp serwer{testy::OpcjeSerwera{}};
    QString klucz = QString::fromLatin1(krypto::nowyKluczAes().toBase64());
    QStringList uwagiDialogu;                 // the notes the dialog showed above its text field
    std::optional<TDodatkiWysylki> dodatki;   // what the dialog gives back; nullopt: cancelled
    bool dialogOddajeTemat = true;            // the dialog gives back the subject it was shown with

    void SetUp() override {
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        p.serwerBezLogowania(klucz, serwer.port());
        p.s.pytania.skrypt.odpowiedziTakNie = QList<bool>(8, true);
    }

    void ustaw(QLatin1StringView k, const QString& v) { ustawUzytkownika(*p.s.parametry, 1, k, v); }
    void ustaw(const QString& k, const QString& v) { ustawUzytkownika(*p.s.parametry, 1, QLatin1StringView(k.toLatin1()), v); }
    void wzor(int typ, const QByteArray& rtf) {
        p.s.parametry->ZapiszStrumien(tavik::TParametry::FirmaModulu,
                                      tavik::TParametry::KluczUzytkownika(tavik::KluczWzoru(typ), 1), rtf);
    }
    // The settings window's load and "Zapisz" with the default letters beside the module.
    void zapiszDomyslne() {
        const tavik::TParametryEmail e =
            tavik::WczytajParametryEmail(*p.s.parametry, 1, klucz, QStringLiteral(TAVIK_SZABLONY_ZRODLO));
        ASSERT_TRUE(tavik::ZapiszParametryEmail(*p.s.parametry, 1, klucz, e).isEmpty());
    }

    std::unique_ptr<TWysylka> wysylka(int typ, const QList<TWierszTablicy>& zaznaczone) {
        auto w = std::make_unique<TWysylka>(p.s.polaczenie, *p.s.parametry, typ);
        w->Dzis = [] { return QDate(2024, 4, 8); };
        w->Postep = &p.s.raport;
        w->Zaznaczone = zaznaczone;
        if (!zaznaczone.isEmpty()) w->Biezacy = zaznaczone.first();
        w->Podglad = [](const TPodglad&) { return false; };
        w->DialogNL = [this](const QString& temat, const QString& uwaga) {
            uwagiDialogu << uwaga;
            if (dodatki && dialogOddajeTemat) dodatki->Temat = temat;
            return dodatki;
        };
        return w;
    }
    int logi() { return int(fb::scalar(p.s.glowna(), "select count(*) from P7341_ZLD_LOG").toInt()); }

    // The partners' month rows of March 2024 with the same figures.
    QList<TWierszTablicy> wierszeSpolki(const testy::Wartosci& dane) {
        QList<TWierszTablicy> w;
        for (int u : {Lewandowska, Grabowski, Pawlowski}) w << p.wiersz(p.s.wstawWierszDanych(Pracownia, u, 2024, 3, dane));
        return w;
    }
};

// Each of the five templates as the settings window stores it at the first "Zapisz": a subject
// made of the month, the year and the company, filled in every delivered letter.
TEST_F(ListyWyslane, DomyslneTematyPoZapisieWypelnioneWKazdymLiscie) {
    zapiszDomyslne();
    const TWierszTablicy alfa = p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"ZUS_SUMA", 800}}));
    dodatki = TDodatkiWysylki{QString(), QStringLiteral("Prosimy o kontakt."), {}};
    for (int typ : {typmaila::Wiadomosc, typmaila::ZUS, typmaila::Podatek, typmaila::VAT}) wysylka(typ, {alfa})->WyslijMaile();
    auto przypomnienie = wysylka(typmaila::Wiadomosc, {alfa});
    przypomnienie->Przypomnienie = true;
    przypomnienie->WyslijPrzypomnienia();

    const QList<Odebrana> listy = Odebrane(serwer);
    ASSERT_EQ(listy.size(), 5) << p.s.komunikaty().join("|").toStdString();
    const QStringList oczekiwane = {
        QStringLiteral("Wiadomość z biura rachunkowego – Alfa Sp. z o.o."),
        QStringLiteral("Składki ZUS za 03/2024 – Alfa Sp. z o.o."),
        QStringLiteral("Podatek dochodowy za 03/2024 – Alfa Sp. z o.o."),
        QStringLiteral("Podatek VAT za 03/2024 – Alfa Sp. z o.o."),
        QStringLiteral("Przypomnienie o dokumentach za 03/2024 – Alfa Sp. z o.o."),
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(listy[i].temat, oczekiwane[i]);
}

// No command sends a message without a subject: a template without one is named before
// anything is asked, a subject emptied in the dialog is refused, and one that comes out empty
// after its variables is reported for its row and not sent.
TEST_F(ListyWyslane, PustyTematNigdyNieWychodzi) {
    const TWierszTablicy alfa = p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"ZUS_SUMA", 800}}));
    wzor(typmaila::ZUS, testy::Rtf("Sk\\'b3adki: \\{ZUS_SUMA\\}\\par"));
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("  "));
    auto w = wysylka(typmaila::ZUS, {alfa});
    w->WyslijMaile();
    EXPECT_EQ(p.s.komunikaty(), QStringList{QStringLiteral(
                                    "Wzór \"ZUS\" nie ma tematu. Uzupełnij go w opcji \"Ustawienia\", w zakładce \"Wzory "
                                    "e-mail\", i naciśnij \"Zapisz\"; e-maili nie wysłano.")});
    EXPECT_TRUE(p.s.pytania.skrypt.wpisy.size() == 1) << "not even the confirmation is asked";

    // Emptied in the dialog.
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
    ustaw(klucze::DODATKOWA_TRESC_EMAILA, QStringLiteral("1"));
    dodatki = TDodatkiWysylki{QStringLiteral(" "), QStringLiteral("tekst"), {}};
    dialogOddajeTemat = false;
    wysylka(typmaila::ZUS, {alfa})->WyslijMaile();
    EXPECT_EQ(p.s.komunikaty().last(), QStringLiteral("Brak tematu wiadomości!"));

    // Made only of a variable that is empty for a company's row.
    ustaw(klucze::DODATKOWA_TRESC_EMAILA, QStringLiteral("0"));
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("{ODBIORCA_UDZIALOWIEC}"));
    w = wysylka(typmaila::ZUS, {alfa});
    w->WyslijMaile();
    EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral("po podstawieniu zmiennych jego temat jest pusty. Popraw temat "
                                                      "wzoru \"ZUS\"")))
        << w->RaportHtml.toStdString();
    EXPECT_EQ(w->LiczbaBledow(), 1);
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
    EXPECT_EQ(logi(), 0);
    EXPECT_TRUE(p.s.kolumna(Alfa, 0, 2024, 3, QStringLiteral("ZUS_DATA_MAILA")).isNull());
}

// The text typed in the dialog of a single notice reaches the client: where the shipped letters
// hold "{WIADOMOSC}", and above the letter (the dialog says so) when a stored one does not.
TEST_F(ListyWyslane, DodatkowaTrescDocieraDoKlienta) {
    ustaw(klucze::DODATKOWA_TRESC_EMAILA, QStringLiteral("1"));
    const struct {
        int typ;
        const char* plik;
    } rodzaje[] = {{typmaila::ZUS, "ZUS.Rtf"}, {typmaila::Podatek, "Podatek.Rtf"}, {typmaila::VAT, "Podatek_VAT.rtf"}};
    const TWierszTablicy alfa = p.wiersz(p.s.wstawWierszDanych(
        Alfa, 0, 2024, 3, {{"ZUS_SUMA", 800}, {"PODATEK_CITW", 1}, {"PODATEK_CIT", 300}, {"VAT_7W", 1}, {"VAT_7", 90}}));
    for (const auto& r : rodzaje) ustaw(tavik::KluczTematu(r.typ), QStringLiteral("Okres {MIESIAC_NR}/{ROK}"));
    dodatki = TDodatkiWysylki{QString(), QStringLiteral("Prosimy też o wyciąg za kwiecień.<BR>Dziękujemy."), {}};
    for (const auto& r : rodzaje) {
        wzor(r.typ, Szablon(QLatin1String(r.plik)));
        wysylka(r.typ, {alfa})->WyslijMaile();
        // A letter of the office's own without the variable.
        wzor(r.typ, testy::Rtf("Kwoty za okres \\{MIESIAC_NR\\}/\\{ROK\\} w za\\'b3\\'b9czniku.\\par"));
        wysylka(r.typ, {alfa})->WyslijMaile();
    }
    const QList<Odebrana> listy = Odebrane(serwer);
    ASSERT_EQ(listy.size(), 6) << p.s.komunikaty().join("|").toStdString();
    ASSERT_EQ(uwagiDialogu.size(), 6);
    const QString tekst = QStringLiteral("Prosimy też o wyciąg za kwiecień.<BR>Dziękujemy.");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const qsizetype gdzie = listy[i].html.indexOf(tekst);
        EXPECT_GE(gdzie, 0) << listy[i].html.toStdString();
        if (i % 2 == 0) {
            EXPECT_TRUE(uwagiDialogu[i].isEmpty());
            EXPECT_LT(listy[i].html.indexOf(QStringLiteral("Szanowni Pa")), gdzie) << "after the greeting";
        } else {
            EXPECT_TRUE(uwagiDialogu[i].contains(QStringLiteral("osobnym akapicie nad treścią listu")))
                << uwagiDialogu[i].toStdString();
            EXPECT_LT(gdzie, listy[i].html.indexOf(QStringLiteral("Kwoty za okres 03/2024"))) << "above the letter";
        }
    }
}

// A picture is referred to only when the message carries it.
TEST_F(ListyWyslane, LogoTylkoZObrazem) {
    wzor(typmaila::ZUS, Szablon(QStringLiteral("ZUS.Rtf")));
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
    const TWierszTablicy alfa = p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"ZUS_SUMA", 800}}));
    QTemporaryDir katalog;
    const QString logo = katalog.filePath(QStringLiteral("logo.png"));
    for (const QString& sciezka : {QString(), katalog.filePath(QStringLiteral("brak.png")), logo}) {
        if (sciezka == logo) {
            QImage obraz(40, 20, QImage::Format_RGB32);
            obraz.fill(Qt::darkBlue);
            ASSERT_TRUE(obraz.save(logo));
        }
        ustaw(klucze::LOGO, sciezka);
        wysylka(typmaila::ZUS, {alfa})->WyslijMaile();
    }
    const QList<Odebrana> listy = Odebrane(serwer);
    ASSERT_EQ(listy.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QStringList cid;
        for (const QJsonValue c : listy[i].czesci)
            if (!c.toObject()["cid"].toString().isEmpty()) cid << c.toObject()["cid"].toString();
        const bool zLogo = i == 2;
        EXPECT_EQ(listy[i].html.contains(QStringLiteral("cid:")), zLogo);
        EXPECT_EQ(cid, zLogo ? QStringList{QStringLiteral("<logo_small>")} : QStringList{});
        EXPECT_EQ(listy[i].html.contains(QStringLiteral("src=\"cid:logo_small\"")), zLogo);
    }
}

// A VAT letter with nothing to pay, refund or carry forward says what applies; a VAT letter with
// an amount but no payment day in the roster gets a notice in the report.
TEST_F(ListyWyslane, ListVatBezKwotIBezDniaZaplaty) {
    wzor(typmaila::VAT, Szablon(QStringLiteral("Podatek_VAT.rtf")));
    ustaw(klucze::W_VAT_TEMAT, QStringLiteral("VAT {MIESIAC_NR}/{ROK}"));
    const TWierszTablicy pusty = p.wiersz(p.s.wstawWierszDanych(Beta, NowakJan, 2024, 1, {{"VAT_OKRES", 1}, {"VAT_7W", 1}}));
    auto w = wysylka(typmaila::VAT, {pusty});
    w->WyslijMaile();
    EXPECT_FALSE(w->RaportHtml.contains(QStringLiteral("Termin zapłaty")));
    p.ustawRoster(p.rosterAlfa, QStringLiteral("TERMIN_VAT"), 0);
    const TWierszTablicy alfa = p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, 3, {{"VAT_7W", 1}, {"VAT_7", 4321}}));
    w = wysylka(typmaila::VAT, {alfa});
    w->WyslijMaile();
    EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral(
        "Termin zapłaty VAT: w parametrach firmy nie ustawiono dnia zapłaty (dzień 0), termin pozostawiono pusty.")))
        << w->RaportHtml.toStdString();

    const QList<Odebrana> listy = Odebrane(serwer);
    ASSERT_EQ(listy.size(), 2);
    EXPECT_FALSE(listy[0].html.contains(QStringLiteral("<table"))) << "nothing to list";
    EXPECT_TRUE(listy[0].tekst.contains(QStringLiteral("Jeżeli zestawienia poniżej brak, za ten okres nie mają Państwo "
                                                       "podatku VAT do zapłaty ani do zwrotu; przy rozliczeniu "
                                                       "kwartalnym kwotę do zapłaty podajemy po zakończeniu kwartału.")))
        << listy[0].tekst.toStdString();
    EXPECT_TRUE(listy[1].html.contains(QStringLiteral("4321,00")));
}

// A civil partnership: the VAT notice and the reminder go once per company and address,
// addressed to the company and stamped on every partner's row; the ZUS notice goes to each
// partner, named once and without a trailing blank.
TEST_F(ListyWyslane, SpolkaCywilnaFirmaRazNaAdresWspolnikKazdy) {
    p.dodajSpolke();
    wzor(typmaila::VAT, Szablon(QStringLiteral("Podatek_VAT.rtf")));
    wzor(typmaila::ZUS, Szablon(QStringLiteral("ZUS.Rtf")));
    ustaw(klucze::W_VAT_TEMAT, QStringLiteral("VAT {MIESIAC_NR}/{ROK} {ODBIORCA_NAZWA}"));
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_NR}/{ROK} {ODBIORCA_UDZIALOWIEC}"));
    ustaw(klucze::W_PRZYPOMNIENIE_TEMAT, QStringLiteral("Dokumenty {MIESIAC_NR}/{ROK}"));
    p.s.parametry->ZapiszStrumien(tavik::TParametry::FirmaModulu,
                                  tavik::TParametry::KluczUzytkownika(klucze::W_PRZYPOMNIENIE_WZOR_RTF, 1),
                                  Szablon(QStringLiteral("Przypomnienie.Rtf")));
    const QList<TWierszTablicy> wiersze = wierszeSpolki({{"VAT_7W", 1}, {"VAT_7", 1200}, {"ZUS_SUMA", 1600}});

    // A partner's row open in another user's editor keeps its date; the report says so.
    testy::DrugiUzytkownik drugi(p.s.sciezkaGlownej());
    const QString edytowany = tavik::TBlokada::KluczDanych(Pracownia, Grabowski, 2024, 3);
    ASSERT_TRUE(drugi.zablokuj(edytowany));
    auto vat = wysylka(typmaila::VAT, wiersze);
    vat->WyslijMaile();
    drugi.odblokuj(edytowany);
    EXPECT_TRUE(vat->RaportHtml.contains(QStringLiteral("Daty wysyłki nie zapisano w wierszu wspólnika <i>Grabowski "
                                                        "Rafał</i>: dane są aktualnie edytowane przez innego "
                                                        "użytkownika.")))
        << vat->RaportHtml.toStdString();
    QList<Odebrana> listy = Odebrane(serwer);
    ASSERT_EQ(listy.size(), 2) << vat->RaportHtml.toStdString();
    EXPECT_EQ(listy[0].do_, QStringLiteral("biuro@pracownia.pl"));
    EXPECT_EQ(listy[1].do_, QStringLiteral("Michal@Pracownia.pl"));
    for (const Odebrana& l : listy) {
        EXPECT_EQ(l.nazwaDo, QStringLiteral("Pracownia Projektowa Anna Lewandowska"));
        EXPECT_EQ(l.temat, QStringLiteral("VAT 03/2024 Pracownia Projektowa Anna Lewandowska"));
        for (const char* u : {"Lewandowska Anna", "Grabowski", "Pawłowski"}) EXPECT_FALSE(l.tekst.contains(QString::fromUtf8(u)));
    }
    for (int u : {Lewandowska, Grabowski, Pawlowski})
        EXPECT_EQ(p.s.kolumna(Pracownia, u, 2024, 3, QStringLiteral("VAT_DATA_MAILA")).isNull(), u == Grabowski) << u;
    EXPECT_EQ(logi(), 2);

    auto zus = wysylka(typmaila::ZUS, wiersze);
    zus->WyslijMaile();
    listy = Odebrane(serwer).mid(2);
    ASSERT_EQ(listy.size(), 3);
    EXPECT_EQ(listy[0].nazwaDo, QStringLiteral("Pracownia Projektowa Anna Lewandowska")) << "her name is the firm's";
    EXPECT_EQ(listy[1].nazwaDo, QStringLiteral("Pracownia Projektowa Anna Lewandowska, Grabowski Rafał"));
    EXPECT_EQ(listy[2].nazwaDo, QStringLiteral("Pracownia Projektowa Anna Lewandowska, Pawłowski Michał"));
    EXPECT_EQ(listy[0].temat.trimmed(), QStringLiteral("ZUS 03/2024"));
    EXPECT_EQ(listy[1].temat, QStringLiteral("ZUS 03/2024 Grabowski Rafał"));
    // The letter's heading: the firm, then the partner on a line of its own.
    EXPECT_TRUE(listy[2].tekst.contains(QStringLiteral("Pracownia Projektowa Anna Lewandowska Pawłowski Michał Składki ZUS")))
        << listy[2].tekst.toStdString();
    EXPECT_TRUE(listy[0].tekst.contains(QStringLiteral("Pracownia Projektowa Anna Lewandowska Składki ZUS")))
        << listy[0].tekst.toStdString();
    EXPECT_EQ(listy[1].do_, QStringLiteral("biuro@pracownia.pl"));

    auto przypomnienie = wysylka(typmaila::Wiadomosc, wiersze);
    przypomnienie->Przypomnienie = true;
    przypomnienie->WyslijPrzypomnienia();
    listy = Odebrane(serwer).mid(5);
    ASSERT_EQ(listy.size(), 2);
    EXPECT_EQ(listy[0].nazwaDo, QStringLiteral("Pracownia Projektowa Anna Lewandowska"));
    tavik::TPrzypomnienia stan(p.s.polaczenie, *p.s.parametry);
    for (int u : {Lewandowska, Grabowski, Pawlowski}) EXPECT_FALSE(stan.Wyslano(Pracownia, u, 2024, 3).isEmpty()) << u;
}

// A notice to rows that already got it for the month asks first, naming how many; "Nie" sends
// only to the others, and a single row already sent stays as it is.
TEST_F(ListyWyslane, PonownaWysylkaPytaIleRazy) {
    ustaw(klucze::W_ZUS_TEMAT, QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
    wzor(typmaila::ZUS, testy::Rtf("\\{ZUS_SUMA\\}\\par"));
    QList<TWierszTablicy> wiersze;
    for (int m : {1, 2, 3})
        wiersze << p.wiersz(p.s.wstawWierszDanych(Alfa, 0, 2024, m, {{"ZUS_SUMA", 100 * m}}));
    p.s.ustaw(Alfa, 0, 2024, 2, QStringLiteral("ZUS_DATA_MAILA"), QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    wiersze[1] = p.wiersz(wiersze[1].Liczba(QStringLiteral("ID")));
    p.s.pytania.skrypt.odpowiedziTakNie = {true, false};
    wysylka(typmaila::ZUS, wiersze)->WyslijMaile();
    const auto& wpisy = p.s.pytania.skrypt.wpisy;
    ASSERT_EQ(wpisy.size(), 2);
    EXPECT_EQ(wpisy[1].tekst, QStringLiteral("E-mail \"ZUS\" za ten miesiąc został już wysłany do 1 z 3 wybranych firm. "
                                             "Czy wysłać go do nich ponownie? Przy odpowiedzi \"Nie\" e-mail dostaną "
                                             "tylko pozostałe firmy."));
    EXPECT_EQ(serwer.wiadomosci().size(), 2);

    // One row, already sent: "Nie" leaves it; "Tak" sends it again.
    p.s.pytania.skrypt.odpowiedziTakNie = {true, false, true, true};
    wysylka(typmaila::ZUS, {wiersze[1]})->WyslijMaile();
    EXPECT_EQ(serwer.wiadomosci().size(), 2);
    wysylka(typmaila::ZUS, {wiersze[1]})->WyslijMaile();
    EXPECT_EQ(serwer.wiadomosci().size(), 3);
    EXPECT_TRUE(wpisy.last().tekst.contains(QStringLiteral("do tej firmy")));
}

// Who is reminded: a month whose documents the board counts already is not, whatever its
// status; a filtered board gives its own rows only. A row another run is sending says so.
TEST_F(ListyWyslane, PrzypomnieniaWybieraneIWierszInnegoUruchomienia) {
    const int bezDok = p.s.wstawWierszDanych(Alfa, 0, 2024, 3);
    const int zaksiegowane = p.s.wstawWierszDanych(Gamma, 0, 2024, 3, {{"DOK_ILOSC_DOK", 27}});
    const int beta = p.s.wstawWierszDanych(Beta, NowakJan, 2024, 3);
    tavik::TZbiorWierszy tablica;
    tablica.Kolumny = {QStringLiteral("ID"), QStringLiteral("IDFIRMY"), QStringLiteral("IDUDZIALOWCA"),
                       QStringLiteral("ROK"), QStringLiteral("MIESIAC"), QStringLiteral("EMAIL")};
    for (const auto& [id, f, u] : {std::tuple{bezDok, Alfa, 0}, std::tuple{zaksiegowane, Gamma, 0}, std::tuple{beta, Beta, NowakJan}})
        tablica.Wiersze.append({id, f, u, 2024, 3, QStringLiteral("x@y.pl")});
    const auto ids = [](const QList<TWierszTablicy>& w) {
        QList<int> r;
        for (const TWierszTablicy& x : w) r << x.Liczba(QStringLiteral("ID"));
        return r;
    };
    EXPECT_EQ(ids(tavik::WybierzDoPrzypomnien(p.s.polaczenie, *p.s.parametry, tablica, 2024, 3).Wiersze),
              (QList<int>{bezDok, beta}));
    EXPECT_EQ(ids(tavik::WybierzDoPrzypomnien(p.s.polaczenie, *p.s.parametry, tablica, 2024, 3, QSet<int>{beta}).Wiersze),
              QList<int>{beta});

    ustaw(klucze::W_PRZYPOMNIENIE_TEMAT, QStringLiteral("Dokumenty {MIESIAC_NR}/{ROK}"));
    testy::DrugiUzytkownik drugi(p.s.sciezkaGlownej());
    const QString klucz = QStringLiteral("P7341_ZLD_WYSYLKA_") + tavik::TBlokada::KluczDanych(Alfa, 0, 2024, 3);
    ASSERT_TRUE(drugi.zablokuj(klucz));
    auto w = wysylka(typmaila::Wiadomosc, {p.wiersz(bezDok)});
    w->Przypomnienie = true;
    w->WyslijPrzypomnienia();
    EXPECT_TRUE(w->RaportHtml.contains(QStringLiteral("Przypomnienie nie zostało wysłane: ten wiersz wysyła właśnie inne "
                                                      "uruchomienie wysyłki")))
        << w->RaportHtml.toStdString();
    EXPECT_FALSE(w->RaportHtml.contains(QStringLiteral("edytowane przez innego")));
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
    drugi.odblokuj(klucz);
    EXPECT_TRUE(drugi.wolny(tavik::TBlokada::KluczDanych(Alfa, 0, 2024, 3)));
}

}  // namespace
