// The four default letters assembled as clients receive them: a monthly VAT payer with
// employees, a quarterly sole trader, a company with a VAT refund, a partner of a civil
// partnership (with a text typed for the notices) and a company with nothing to pay. Each letter must read as a
// finished letter: every variable filled, no bullet, no amount line of zero, the client's own
// figures and due dates present. With TAVIK_LISTY_KATALOG set, the pages are also written there
// (UTF-8, the logo beside them) to be looked at in a browser.
#include "tests/mail/SrodowiskoPoczty.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace poczta;
using tavik::TWysylka;

namespace {

// The same number serves as both ids given to dodajFirme and again for the holidays, the roster
// and the data row, so that all of them describe one company.
constexpr int Epsilon = 5;  // a company with nothing to pay this month

// Reads a letter template byte for byte from the source folder named at build time. When the file
// does not open, the expectation fails but the run goes on with an empty array.
QByteArray szablon(const char* plik) {
    QFile f(QStringLiteral(TAVIK_SZABLONY_ZRODLO "/") + QLatin1String(plik));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik;
    return f.readAll();
}

struct Rodzaj {
    // One of the typmaila values; it picks the parameter keys for the subject and the template,
    // and later which expectations apply.
    int typ;
    const char* plik;
    // UTF-8 text, so it has to be read with fromUtf8; variables in braces are left for the letter
    // to fill.
    const char* temat;
    // Second half of the page's file name, as in alfa_miesieczny_z_pracownikami_zus.html.
    const char* nazwa;
};
const Rodzaj Rodzaje[] = {
    {tavik::typmaila::Wiadomosc, "Wiadomosc.Rtf", "Informacja z biura rachunkowego", "wiadomosc"},
    {tavik::typmaila::ZUS, "ZUS.Rtf", "Składki ZUS – okres {MIESIAC_NR}/{ROK}", "zus"},
    {tavik::typmaila::Podatek, "Podatek.Rtf", "Podatek dochodowy – okres {MIESIAC_NR}/{ROK}", "podatek"},
    {tavik::typmaila::VAT, "Podatek_VAT.rtf", "Podatek VAT – okres {MIESIAC_NR}/{ROK}", "vat"},
};

// The rows below fill this struct by position, so a new field belongs at the end with a default
// value; put anywhere else it would shift the values of the existing rows.
struct Klient {
    const char* nazwa;
    // The rows for whole companies give 0 as udzialowiec.
    int firma, udzialowiec;
    testy::Wartosci dane;
    // Matched as exact pieces of the page's HTML, leading spaces included.
    QStringList zus, podatek, vat;  // what each notice must show, in order
    QStringList bezPodatku;        // what the tax notice must not show
    QString dodatkowa = {};        // typed for the notices too
    QStringList bezVat = {};       // what the VAT notice must not show
    // Compared with the presence of a table in each notice, so false also demands that there is
    // one.
    bool bezTabel = false;         // nothing to pay: the notices list nothing
};

// The office's logo in `katalog`; its path.
QString zapiszLogo(const QString& katalog) {
    QDir().mkpath(katalog);
    const QString logo = katalog + QStringLiteral("/logo.png");
    QImage obraz(120, 48, QImage::Format_ARGB32);
    obraz.fill(QColor(31, 58, 104));
    QPainter malarz(&obraz);
    malarz.setPen(Qt::white);
    malarz.drawText(obraz.rect(), Qt::AlignCenter, QStringLiteral("RACHMISTRZ"));
    // The painter has to finish before the image it draws on is saved.
    malarz.end();
    EXPECT_TRUE(obraz.save(logo));
    return logo;
}

// Returns void because ASSERT_TRUE leaves the function with a bare return; a page that cannot be
// opened for writing fails the test without stopping the remaining letters.
void zapiszDoObejrzenia(const QString& katalog, const QString& plik, const QString& tresc) {
    QString strona = tresc;
    // A cid: address points to a part of the mail, which a browser opening a plain file cannot
    // find, so it is changed to the file zapiszLogo put in the same folder.
    strona.replace(QStringLiteral("cid:logo_small"), QStringLiteral("logo.png"));
    // The page is written as UTF-8, and the added charset tells the browser so; the replacement
    // works only while the page opens with exactly this text.
    strona.replace(QStringLiteral("<!DOCTYPE html><HTML>"), QStringLiteral("<!DOCTYPE html><HTML><meta charset=\"utf-8\">"));
    QFile f(katalog + QLatin1Char('/') + plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(strona.toUtf8());
}

TEST(Listy, CzteryListyDlaTrzechRodzajowKlientow) {
    SrodowiskoPoczty p;
    auto& par = *p.s.parametry;
    for (const Rodzaj& r : Rodzaje) {
        // Subject, template and, further down, the logo are all stored for user 1.
        par.ZapiszTekst(-1, tavik::TParametry::KluczUzytkownika(tavik::KluczTematu(r.typ), 1), QString::fromUtf8(r.temat));
        par.ZapiszStrumien(-1, tavik::TParametry::KluczUzytkownika(tavik::KluczWzoru(r.typ), 1), szablon(r.plik));
    }
    // The rows pair stored figures with expected text. Beta's 1316.97 + 381.81 + 75.18 gives the
    // 1773,96 shown, and its period values of 1 turn (M) into (K). Alfa owes two taxes, so 812,00
    // and 2300,00 share one cell under a plain due-date label, while a single tax gets a label
    // naming its kind. Gamma has the CIT flag set with an amount of 0, so CIT must not appear at
    // all.
    const Klient klienci[] = {
        {"alfa_miesieczny_z_pracownikami", Alfa, 0,
         {{"ZUS_CZY_PRAC", 1}, {"ZUS_SUMA", 5200.40}, {"ZUS_SUMA_BP", 0}, {"ZUS_PRACOWNICY", 5200.40},
          {"PODATEK_PIT4RW", 1}, {"PODATEK_PIT4R", 812}, {"PODATEK_CITW", 1}, {"PODATEK_CIT", 2300},
          {"VAT_OKRES", 0}, {"VAT_7W", 1}, {"VAT_7", 4321}},
         {"    ZUS Składki pracowników:", "5200,40", "2024-04-15"},
         {"    Podatek PIT-4R: <br>    Podatek CIT(M):", "812,00<br>2300,00", "    Termin zapłaty:", "2024-04-22"},
         {"    VAT-7(M):", "4321,00", "    Termin zapłaty VAT:", "2024-04-25"},
         {"Suma podatku"}},
        {"beta_kwartalny_jdg", Beta, NowakJan,
         {{"ZUS_SUMA", 1773.96}, {"ZUS_SUMA_BP", 1773.96}, {"ZUS_SPOLECZNE", 1316.97}, {"ZUS_ZDROWOTNE", 381.81},
          {"ZUS_FP", 75.18}, {"PODATEK_OKRES", 1}, {"PODATEK_PIT5W", 1}, {"PODATEK_PIT5", 1450}, {"VAT_OKRES", 1},
          {"VAT_7W", 1}, {"VAT_7", 2890}},
         {"    Składki ZUS (JDG)", "1773,96", "2024-04-22"},
         {"    Podatek PIT-5(PIT)(K):", "1450,00", "    Termin zapłaty podatku firmowego:", "2024-04-22"},
         {"    VAT-7(K):", "2890,00", "    Termin zapłaty VAT:", "2024-04-25"},
         {"CIT", "PIT-4R"}},
        {"gamma_zwrot_vat", Gamma, 0,
         {{"ZUS_CZY_PRAC", 1}, {"ZUS_SUMA", 12000}, {"ZUS_PRACOWNICY", 12000}, {"PODATEK_PIT4RW", 1},
          {"PODATEK_PIT4R", 3100}, {"PODATEK_CITW", 1}, {"PODATEK_CIT", 0}, {"VAT_7W", 1}, {"VAT_7", 0},
          {"VAT_7_ZWROT", 15400}},
         {"    ZUS Składki pracowników:", "12000,00", "2024-04-15"},
         {"    Podatek PIT-4R:", "3100,00", "    Termin zapłaty podatku pracowniczego:", "2024-04-22"},
         {"    VAT DO ZWROTU:", "15400,00"},
         {"CIT", "Termin zapłaty:  "}},
        {"delta_wspolnik_spolki", Pracownia, Grabowski,
         {{"ZUS_SUMA", 1600}, {"ZUS_SUMA_BP", 1600}, {"PODATEK_PIT5W", 1}, {"PODATEK_PIT5", 700}, {"VAT_7W", 1},
          {"VAT_7", 1200}},
         {"    Składki ZUS", "1600,00", "2024-04-15"},
         {"    Podatek PIT-5(PIT)(M):", "700,00", "    Termin zapłaty podatku firmowego:", "2024-04-22"},
         {"    VAT-7(M):", "1200,00", "    Termin zapłaty VAT:", "2024-04-25"},
         {"CIT"},
         QStringLiteral("Prosimy także o przesłanie wyciągu bankowego za kwiecień."),
         {"Grabowski"}},
        {"epsilon_nic_do_zaplaty", Epsilon, 0,
         {{"ZUS_SUMA", 0}, {"PODATEK_CITW", 1}, {"PODATEK_CIT", 0}, {"VAT_7W", 1}, {"VAT_7", 0}},
         {}, {}, {}, {}, QString(), {}, true},
    };
    p.dodajSpolke();
    p.s.dodajFirme(Epsilon, Epsilon, QStringLiteral("Epsilon Sp. z o.o."));
    p.dodajSwieta(Epsilon);
    p.s.roster(Epsilon, 0, 2024, {{"EMAIL", "biuro@epsilon.pl"}, {"TERMIN_ZUS", 15}, {"TERMIN_CIT", 20}, {"TERMIN_VAT", 25}});
    const QString katalog = qEnvironmentVariable("TAVIK_LISTY_KATALOG");
    // Deletes its folder when it goes out of scope, so it is declared outside the loops: the
    // stored logo path must stay valid until the last letter is composed.
    QTemporaryDir tymczasowy;
    ustawUzytkownika(par, 1, tavik::klucze::LOGO, zapiszLogo(katalog.isEmpty() ? tymczasowy.path() : katalog));
    for (const Klient& k : klienci) {
        SCOPED_TRACE(k.nazwa);
        // One row for March 2024 feeds all four letters of the client.
        const tavik::TWierszTablicy wiersz = p.wiersz(p.s.wstawWierszDanych(k.firma, k.udzialowiec, 2024, 3, k.dane));
        for (const Rodzaj& r : Rodzaje) {
            SCOPED_TRACE(r.plik);
            // A fresh object for each letter, so the check that Uwagi() is empty concerns that
            // letter alone.
            TWysylka w(p.s.polaczenie, par, r.typ);
            // A fixed day keeps the result independent of when the test runs; it lies before every
            // due date expected above.
            w.Dzis = [] { return QDate(2024, 4, 8); };
            // Only the plain message is given a subject; the notices pass nullopt and must end up
            // with the one stored in the parameters, its period filled in as 03/2024.
            const std::optional<QString> temat =
                r.typ == tavik::typmaila::Wiadomosc ? std::optional<QString>(QString::fromUtf8(r.temat)) : std::nullopt;
            const QString dodatkowa = r.typ == tavik::typmaila::Wiadomosc
                                          ? QStringLiteral("uprzejmie prosimy o przekazanie wyciągów bankowych za "
                                                           "marzec 2024 r.<BR>Dziękujemy.")
                                          : k.dodatkowa;
            const tavik::TWiadomosc m = w.ZlozWiadomosc(wiersz, temat, dodatkowa, {});
            EXPECT_FALSE(m.Temat.contains(QLatin1Char('{'))) << m.Temat.toStdString();
            EXPECT_TRUE(r.typ == 0 || m.Temat.endsWith(QStringLiteral("okres 03/2024"))) << m.Temat.toStdString();
            // Any brace counts as an unfilled variable, so a template with a style block would
            // fail here as well.
            EXPECT_FALSE(m.Tresc.contains(QLatin1Char('{')) || m.Tresc.contains(QLatin1Char('}')));
            EXPECT_FALSE(m.Tresc.contains(QStringLiteral("<LI"), Qt::CaseInsensitive));
            // The template's ń is expected as a numeric entity, whereas typed text is looked for
            // further down with its letters and <BR> unchanged.
            EXPECT_TRUE(m.Tresc.contains(QStringLiteral("Szanowni Pa&#324;stwo,")));
            EXPECT_TRUE(m.Tresc.contains(QStringLiteral("src=\"cid:logo_small\"")));
            EXPECT_TRUE(w.Uwagi().isEmpty());
            // The bare numbers must agree with the typmaila constants. The plain message gets
            // nullptr and skips the amount checks.
            const QStringList* oczekiwane = r.typ == 1 ? &k.zus : r.typ == 2 ? &k.podatek : r.typ == 3 ? &k.vat : nullptr;
            if (oczekiwane) {
                // The character before the zero must not be a digit: 12000,00 and 5200,00 pass,
                // but a lone 0,00 is caught.
                static const QRegularExpression zero(QStringLiteral("(^|[^0-9])0,00"));
                EXPECT_FALSE(m.Tresc.contains(zero)) << "a line of nothing to pay";
                qsizetype od = 0;
                for (const QString& z : *oczekiwane) {
                    const qsizetype i = m.Tresc.indexOf(z, od);
                    EXPECT_GE(i, 0) << z.toStdString();
                    // The next search starts after this match, which enforces the order. A missing
                    // piece leaves the position alone, so the later ones are still looked for and
                    // reported.
                    if (i >= 0) od = i + z.size();
                }
            }
            if (r.typ != tavik::typmaila::Wiadomosc) {
                // Tests both directions: a client with something to pay must get a table, and
                // epsilon must get none.
                EXPECT_EQ(m.Tresc.contains(QStringLiteral("<table")), !k.bezTabel);
                if (!k.dodatkowa.isEmpty()) {
                    EXPECT_TRUE(m.Tresc.contains(k.dodatkowa));
                }
            }
            if (r.typ == tavik::typmaila::VAT) {
                for (const QString& z : k.bezVat) EXPECT_FALSE(m.Tresc.contains(z)) << z.toStdString();
            }
            if (r.typ == tavik::typmaila::Podatek) {
                for (const QString& z : k.bezPodatku) EXPECT_FALSE(m.Tresc.contains(z)) << z.toStdString();
            }
            if (r.typ == tavik::typmaila::Wiadomosc) {
                EXPECT_TRUE(m.Tresc.contains(QStringLiteral("za marzec 2024 r.<BR>Dziękujemy.")));
            }
            // An empty variable means that no pages are kept.
            if (!katalog.isEmpty())
                zapiszDoObejrzenia(katalog, QStringLiteral("%1_%2.html").arg(QLatin1String(k.nazwa), QLatin1String(r.nazwa)),
                                   m.Tresc);
        }
    }
}

}  // namespace
