/*
 * Builds the whole demo plan in memory, without touching a database. planDemo walks the company
 * numbers, picks a profile, sets its flags, then draws address, identifiers, people and names from
 * a generator seeded with the company number, and adds the access rights once the company list is
 * complete. Each draw advances that generator, so adding, removing or reordering one changes what
 * the company gets afterwards. The set of used names passes from company to company, which makes
 * their order matter too. The validators at the end use the same weights as the generators, so
 * both sides must change together.
 */
#include "hostsim/demo/PlanDemo.h"

#include "hostsim/demo/Los.h"

#include <QSet>

#include <array>

namespace demo {
namespace {

// The arrays have a fixed length of three and wybierz draws over the whole array: a slot left out
// of an initializer would be zero or null and could still be drawn.
struct Miasto {
    const char* nazwa;
    const char* urzad;
    std::array<int, 3> prefiksyNip;
    std::array<std::pair<const char*, const char*>, 3> ulice;  // street, postcode
};

// Siedlce lists 821 three times just to fill its slots. A draw is reduced modulo the table's
// length, so adding a row can move existing companies to other cities.
const Miasto kMiasta[] = {
    {"Warszawa", "Urząd Skarbowy Warszawa-Śródmieście", {525, 526, 113},
     {{{"ul. Grzybowska", "00-844"}, {"ul. Puławska", "02-566"}, {"al. Jana Pawła II", "00-175"}}}},
    {"Kraków", "Urząd Skarbowy Kraków-Krowodrza", {676, 677, 945},
     {{{"ul. Długa", "31-147"}, {"ul. Wielicka", "30-552"}, {"al. Pokoju", "31-564"}}}},
    {"Łódź", "Urząd Skarbowy Łódź-Śródmieście", {725, 727, 947},
     {{{"ul. Piotrkowska", "90-406"}, {"ul. Zgierska", "91-446"}, {"al. Kościuszki", "90-418"}}}},
    {"Poznań", "Urząd Skarbowy Poznań-Grunwald", {778, 779, 781},
     {{{"ul. Głogowska", "60-702"}, {"ul. Grunwaldzka", "60-780"}, {"ul. Półwiejska", "61-888"}}}},
    {"Wrocław", "Urząd Skarbowy Wrocław-Fabryczna", {894, 895, 897},
     {{{"ul. Legnicka", "54-203"}, {"ul. Świdnicka", "50-066"}, {"ul. Kościuszki", "50-011"}}}},
    {"Gdańsk", "Urząd Skarbowy Gdańsk-Wrzeszcz", {583, 584, 957},
     {{{"ul. Grunwaldzka", "80-244"}, {"ul. Długa", "80-827"}, {"ul. Słowackiego", "80-257"}}}},
    {"Lublin", "Urząd Skarbowy Lublin", {712, 713, 946},
     {{{"ul. Lipowa", "20-020"}, {"al. Racławickie", "20-037"}, {"ul. Narutowicza", "20-016"}}}},
    {"Radom", "Urząd Skarbowy w Radomiu", {796, 798, 948},
     {{{"ul. Żeromskiego", "26-600"}, {"ul. Struga", "26-600"}, {"ul. Słowackiego", "26-610"}}}},
    {"Siedlce", "Urząd Skarbowy w Siedlcach", {821, 821, 821},
     {{{"ul. Piłsudskiego", "08-110"}, {"ul. Sokołowska", "08-110"}, {"ul. Brzeska", "08-110"}}}},
};

// Both forms are stored because no single ending rule covers them: Kowalski becomes Kowalska,
// while Wójcik stays as it is.
struct Nazwisko {
    const char* meskie;
    const char* zenskie;
};
const Nazwisko kNazwiska[] = {
    {"Kowalski", "Kowalska"},     {"Wiśniewski", "Wiśniewska"}, {"Wójcik", "Wójcik"},
    {"Kowalczyk", "Kowalczyk"},   {"Lewandowski", "Lewandowska"}, {"Zieliński", "Zielińska"},
    {"Szymański", "Szymańska"},   {"Woźniak", "Woźniak"},       {"Dąbrowski", "Dąbrowska"},
    {"Kozłowski", "Kozłowska"},   {"Jankowski", "Jankowska"},   {"Mazur", "Mazur"},
    {"Kwiatkowski", "Kwiatkowska"}, {"Krawczyk", "Krawczyk"},   {"Piotrowski", "Piotrowska"},
    {"Grabowski", "Grabowska"},   {"Pawłowski", "Pawłowska"},   {"Michalski", "Michalska"},
    {"Zając", "Zając"},           {"Król", "Król"},             {"Wieczorek", "Wieczorek"},
    {"Jabłoński", "Jabłońska"},   {"Wróbel", "Wróbel"},         {"Majewski", "Majewska"},
    {"Olszewski", "Olszewska"},   {"Stępień", "Stępień"},       {"Malinowski", "Malinowska"},
    {"Jaworski", "Jaworska"},     {"Adamczyk", "Adamczyk"},     {"Górski", "Górska"},
    {"Nowicki", "Nowicka"},       {"Sikora", "Sikora"},         {"Walczak", "Walczak"},
    {"Rutkowski", "Rutkowska"},   {"Ostrowski", "Ostrowska"},   {"Tomaszewski", "Tomaszewska"},
    {"Pietrzak", "Pietrzak"},     {"Zalewski", "Zalewska"},     {"Jasiński", "Jasińska"},
    {"Bąk", "Bąk"},               {"Zawadzki", "Zawadzka"},     {"Chmielewski", "Chmielewska"},
    {"Włodarczyk", "Włodarczyk"}, {"Sadowski", "Sadowska"},     {"Ziółkowski", "Ziółkowska"},
};
const char* const kImionaMeskie[] = {"Jan",    "Piotr",   "Krzysztof", "Andrzej", "Tomasz",
                                     "Paweł",  "Michał",  "Marcin",    "Grzegorz", "Łukasz",
                                     "Adam",   "Zbigniew", "Jerzy",    "Mateusz", "Dariusz",
                                     "Wojciech", "Rafał", "Jakub",     "Maciej",  "Sławomir"};
const char* const kImionaZenskie[] = {"Anna",     "Maria",     "Katarzyna", "Małgorzata",
                                      "Agnieszka", "Barbara",  "Ewa",       "Krystyna",
                                      "Elżbieta", "Magdalena", "Joanna",    "Zofia",
                                      "Monika",   "Aleksandra", "Beata",    "Dorota",
                                      "Jolanta",  "Urszula",   "Grażyna",   "Żaneta"};

// Names of limited companies and of sole traders' and partnerships' businesses, per profile.
const char* const kSpolki[] = {
    "ELMAX Hurtownia Elektryczna", "Stal-Złom Recykling", "Horyzont Systemy Informatyczne",
    "Transpol Logistyka",          "Budomex Przedsiębiorstwo Budowlane", "Agro-Plon",
    "Drewbud Tartak i Stolarnia",  "Mazowiecki Serwis Chłodniczy",       "Pol-Kram Handel",
    "Medisan Centrum Medyczne",
};
// Matched to kSpolki by position, so both tables need the same length and order: index 7 pairs
// MSCH with Mazowiecki Serwis Chłodniczy.
const char* const kSpolkiSkroty[] = {"ELMAX",    "STAL-ZŁOM", "HORYZONT", "TRANSPOL",
                                     "BUDOMEX",  "AGRO-PLON", "DREWBUD",  "MSCH",
                                     "POL-KRAM", "MEDISAN"};
// planDemo cuts the short name from the leading words, split at spaces, so the wording here also
// shapes short names and e-mail addresses.
const char* const kDzialalnosci[] = {
    "Usługi Remontowo-Budowlane", "Zakład Stolarski",       "Pracownia Projektowa",
    "Transport Drogowy Towarów",  "Gabinet Fizjoterapii",   "Usługi Informatyczne",
    "Kwiaciarnia Pod Różą",       "Piekarnia Rzemieślnicza", "Auto-Serwis",
    "Sklep Spożywczy Pod Lipami", "Biuro Turystyczne Wędrowiec", "Studio Fotografii",
};

// Builds the digits as text, since a number would lose its leading zeros and with them the fixed
// length the checksums count on.
QString cyfry(Los& los, int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar('0' + int(los.zakres(0, 9)));
    return s;
}

// Pairs weights with characters from the left and ignores whatever follows the last weight, which
// lets the validators pass a number with its check digit still attached. The string must hold at
// least as many digits as there are weights.
int sumaWazona(const QString& s, std::initializer_list<int> wagi) {
    int suma = 0, i = 0;
    for (int w : wagi) suma += w * s[i++].digitValue();
    return suma;
}

// Redraws the six digits until the weighted sum modulo 11 fits in one digit. With prefix 525 and
// 000000 the sum is 30 + 10 + 35 = 75, remainder 9, giving 5250000009; with 000020 it is 87,
// remainder 10, and the loop tries again. The prefix must have three digits, or the weights no
// longer line up.
QString nowyNip(Los& los, int prefiks) {
    for (;;) {
        QString s = QString::number(prefiks) + cyfry(los, 6);
        const int k = sumaWazona(s, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
        if (k == 10) continue;
        return s + QChar('0' + k);
    }
}

// Unlike in the NIP, a remainder of 10 isn't rejected but becomes 0 through the second modulo:
// 14500000 sums to 8 + 36 + 10 = 54, remainder 10, so the check digit is 0.
QString nowyRegon(Los& los) {
    QString s = QString::number(los.zakres(14, 99)) + cyfry(los, 6);
    const int k = sumaWazona(s, {8, 9, 2, 3, 4, 5, 6, 7}) % 11 % 10;
    return s + QChar('0' + k);
}

QString nowyPesel(Los& los, bool kobieta) {
    // Days stop at 28 so that the date exists in any month, February included. The years stay
    // within the 1900s, for which a PESEL writes the month without an offset.
    const QDate ur(int(los.zakres(1958, 1994)), int(los.zakres(1, 12)), int(los.zakres(1, 28)));
    QString s = QStringLiteral("%1%2%3")
                    .arg(ur.year() % 100, 2, 10, QLatin1Char('0'))
                    .arg(ur.month(), 2, 10, QLatin1Char('0'))
                    .arg(ur.day(), 2, 10, QLatin1Char('0'));
    s += cyfry(los, 3);
    // This digit is even for women and odd for men: a draw of 3 gives 6 or 7.
    int plec = int(los.zakres(0, 4)) * 2 + (kobieta ? 0 : 1);
    s += QChar('0' + plec);
    // The outer modulo turns 10 into 0 when the sum already ends in 0. For 5801010001 the sum is 5
    // + 24 + 9 + 3 + 3 = 44, so the check digit is 6.
    const int k = (10 - sumaWazona(s, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}) % 10) % 10;
    return s + QChar('0' + k);
}

// Street and postcode are drawn as one pair, so they stay consistent with each other and with the
// city and tax office of m.
Adres noweAdres(Los& los, const Miasto& m) {
    const auto& [ulica, kod] = los.wybierz(m.ulice);
    Adres a;
    a.ulica = QString::fromUtf8(ulica);
    a.dom = QString::number(los.zakres(1, 180));
    if (los.szansa(0.3)) a.dom += QChar('a' + int(los.zakres(0, 2)));
    a.lokal = los.szansa(0.5) ? QString::number(los.zakres(1, 60)) : QString();
    a.kod = QString::fromLatin1(kod);
    a.miejscowosc = QString::fromUtf8(m.nazwa);
    a.urzadSkarbowy = QString::fromUtf8(m.urzad);
    return a;
}

// Draws sex and name first and repeats only that part while the pair is in zajete, so first name
// and surname together are unique across all shareholders of the plan. The second name isn't part
// of that key. The NIP prefix comes from the same city as the address.
PlanUdzialowca nowyUdzialowiec(Los& los, QSet<QString>& zajete) {
    PlanUdzialowca u;
    for (;;) {
        const bool kobieta = los.szansa(0.45);
        const Nazwisko& n = los.wybierz(kNazwiska);
        u.nazwisko = QString::fromUtf8(kobieta ? n.zenskie : n.meskie);
        u.imie = QString::fromUtf8(kobieta ? los.wybierz(kImionaZenskie) : los.wybierz(kImionaMeskie));
        if (zajete.contains(u.imie + u.nazwisko)) continue;
        zajete.insert(u.imie + u.nazwisko);
        if (los.szansa(0.4))
            u.drugieImie =
                QString::fromUtf8(kobieta ? los.wybierz(kImionaZenskie) : los.wybierz(kImionaMeskie));
        const Miasto& m = los.wybierz(kMiasta);
        u.adres = noweAdres(los, m);
        u.nip = nowyNip(los, los.wybierz(m.prefiksyNip));
        u.pesel = nowyPesel(los, kobieta);
        return u;
    }
}

// Reduces a short name to lower-case letters and digits for an e-mail address: "STAL-ZŁOM" becomes
// "stalzlom". The two strings correspond by position and must keep equal length. A non-ASCII
// letter missing from them would pass through unchanged.
QString dlaSlugu(QString s) {
    static const QString z = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"), na = QStringLiteral("acelnoszzACELNOSZZ");
    for (int i = 0; i < z.size(); ++i) s.replace(z[i], na[i]);
    QString w;
    for (QChar c : s.toLower())
        if (c.isLetterOrNumber()) w += c;
    return w;
}

// Sets only what differs from the defaults in PlanFirmy, so f must be freshly constructed.
// Profiles 0, 4 and 5, for example, get full accounting in both years without naming it. Any
// number outside 0 to 6, -1 included, lands in the test branch.
void ustawProfil(PlanFirmy& f, int profil) {
    f.profil = profil;
    switch (profil) {
    case 0:
        f.typ = 0; f.vat = FormaVat::JpkV7M; f.vatUe = true; f.cit = FormaCit::Cit2;
        f.pracownicy = 6; f.zlecenia = true; f.kalendarzPochodny = true;
        f.korektaVat = true; f.dwaCitTegoSamegoDnia = true;
        break;
    case 1:
        f.typ = 1; f.vat = FormaVat::JpkV7K; f.ksiegiPoprzedni = f.ksiegiBiezacy = Ksiega;
        f.pracownicy = 1; f.skladnikRyczaltu = false;
        break;
    case 2:
        f.typ = 1; f.vat = FormaVat::JpkV7M; f.ksiegiPoprzedni = f.ksiegiBiezacy = Ksiega;
        f.pracownicy = 2; f.zlecenia = true; f.zasilekPonadSkladki = true;
        break;
    case 3:
        f.typ = 1; f.vat8 = true; f.vatUe = true; f.vat9m = true;
        f.ksiegiPoprzedni = f.ksiegiBiezacy = Ryczalt; f.kalendarzGlowny = false;
        break;
    case 4:
        f.typ = 0; f.vat = FormaVat::Vat7; f.vat27 = true; f.cit = FormaCit::RozliczenieDochodu;
        f.pracownicy = 4; f.zlecenia = true;
        break;
    case 5:
        f.typ = 0; f.vat = FormaVat::Vat7K; f.vatUe = true; f.cit = FormaCit::DwieStawki;
        f.pracownicy = 3;
        break;
    case 6:
        f.typ = 1; f.vat = FormaVat::JpkV7M; f.vatUe = true; f.vat27 = true;
        f.ksiegiPoprzedni = Ksiega; f.ksiegiBiezacy = Pelna;
        f.pracownicy = 5; f.zlecenia = true; f.jpkBezP62 = true;
        break;
    default:  // the test company
        f.typ = 1; f.testowa = true; f.vat = FormaVat::JpkV7M;
        f.ksiegiPoprzedni = f.ksiegiBiezacy = Ryczalt; f.rokPoprzedniWTabeliLat = false;
        break;
    }
}

// Shareholders by profile: their count, shares, tax methods and PIT forms.
struct Wspolnik {
    int udzial;
    int sposob;
    const char* pit;
};
// The shares of each non-empty list add up to 100. Profiles with typ 0 get an empty list; those
// with typ 1 need at least one entry, because planDemo names the business after its shareholders.
QList<Wspolnik> wspolnicy(int profil) {
    switch (profil) {
    case 1: return {{100, Skala, "PIT-5"}};
    case 2: return {{50, Skala, "PIT-36"}, {50, Liniowy, "PIT-5L"}};
    case 3: return {{100, RyczaltEwid, "PIT-28"}};
    case 6: return {{40, Skala, "PIT-5"}, {30, Liniowy, "PIT-36L"}, {30, Skala, "PIT-36"}};
    case -1: return {{100, RyczaltEwid, "PIT-28"}};
    default: return {};
    }
}

}  // namespace

// The pointer leads into firmy, so it lasts only as long as the plan and until that list is
// modified. An unknown number gives null.
const PlanFirmy* PlanDemo::firma(int numer) const {
    for (const PlanFirmy& f : firmy)
        if (f.numer == numer) return &f;
    return nullptr;
}

// A year outside the plan gives 0. With rokBiezacy 2025, the year 2025 maps to 12, 2024 to 11 and
// 2023 to 0.
int idRokuKalendarzowego(const PlanDemo& plan, int rok) {
    // Ids of their own, unlike the year numbers, so that a year number used as an id shows.
    return rok == plan.rokPoprzedni ? 11 : rok == plan.rokBiezacy ? 12 : 0;
}

// With zero companies the result still holds the users and groups. Raising the count leaves the
// earlier companies as they were, except the former last one, which may stop being the test
// company.
PlanDemo planDemo(int liczbaFirm, int rokBiezacy) {
    PlanDemo plan;
    plan.rokBiezacy = rokBiezacy;
    plan.rokPoprzedni = rokBiezacy - 1;

    plan.grupy = {{1, QStringLiteral("Księgowość")}, {2, QStringLiteral("Kadry i płace")}};
    // The user ids and the group ids in the last field are repeated as plain numbers in the rights
    // below. The administrator must stay first, because idAdministratora returns the id of the
    // first entry.
    plan.uzytkownicy = {
        {1, QStringLiteral("Katarzyna Nowak"), QStringLiteral("KNOWAK"),
         QStringLiteral("k.nowak@biuro-rachunkowe.example.pl"), true, {}},
        {2, QStringLiteral("Piotr Wiśniewski"), QStringLiteral("PWISNIEWSKI"),
         QStringLiteral("p.wisniewski@biuro-rachunkowe.example.pl"), false, {1}},
        {3, QStringLiteral("Magdalena Wójcik"), QStringLiteral("MWOJCIK"),
         QStringLiteral("m.wojcik@biuro-rachunkowe.example.pl"), false, {1}},
        {4, QStringLiteral("Tomasz Kamiński"), QStringLiteral("TKAMINSKI"),
         QStringLiteral("t.kaminski@biuro-rachunkowe.example.pl"), false, {2}},
    };

    // These live outside the loop so that people stay unique and business names advance from one
    // company to the next.
    QSet<QString> zajete;
    int indeksSpolki = 0, indeksDzialalnosci = 0;
    for (int numer = 1; numer <= liczbaFirm; ++numer) {
        PlanFirmy f;
        f.numer = numer;
        f.id = 100 + numer;
        const bool testowa = liczbaFirm >= 2 && numer == liczbaFirm;
        // With nine companies, number 8 wraps round to profile 0 and number 9 is the test company;
        // a single company stays an ordinary profile 0.
        ustawProfil(f, testowa ? -1 : (numer - 1) % 7);
        Los los = Los::dla({1, uint64_t(numer)});
        const Miasto& m = los.wybierz(kMiasta);
        f.adres = noweAdres(los, m);
        // Replaces the flat drawn in noweAdres with a rarer one from a smaller range.
        f.adres.lokal = los.szansa(0.3) ? QString::number(los.zakres(1, 20)) : QString();
        // For a sole trader this number is replaced by the owner's further down, but drawing it
        // still advances the generator for everything that follows.
        f.nip = nowyNip(los, los.wybierz(m.prefiksyNip));
        f.regon = nowyRegon(los);

        for (const Wspolnik& w : wspolnicy(f.profil)) {
            PlanUdzialowca u = nowyUdzialowiec(los, zajete);
            u.udzialProcent = w.udzial;
            u.sposob = w.sposob;
            u.formularzPit = QString::fromLatin1(w.pit);
            // The size is read before the append, so three partners get months 6, 7 and 8.
            u.miesiacWakacji = 6 + int(f.udzialowcy.size()) % 3;
            f.udzialowcy.append(u);
        }
        if (f.profil == 1) f.udzialowcy[0].podleganiePoprzedni = 2;  // preferential, ended
        if (f.profil == 3) f.udzialowcy[0].podleganiePoprzedni = f.udzialowcy[0].podleganieBiezacy = 3;
        if (f.profil == 2) f.udzialowcy[0].zwrotWiekszyNizDoplata = true;

        if (f.typ == 0) {
            const int i = indeksSpolki++ % int(std::size(kSpolki));
            // indeksSpolki has already been incremented here, so it counts this company too. The
            // suffix starts with the eleventh limited company, when the ten names repeat: as
            // company 26 it becomes "ELMAX 26".
            const QString sufiks = indeksSpolki > int(std::size(kSpolki))
                                       ? QStringLiteral(" %1").arg(numer) : QString();
            f.pelna = QString::fromUtf8(kSpolki[i]) + sufiks + QStringLiteral(" Sp. z o.o.");
            f.skrot = QString::fromUtf8(kSpolkiSkroty[i]) + sufiks;
            f.email = QStringLiteral("biuro@%1.example.pl").arg(dlaSlugu(f.skrot));
        } else {
            const QString dz = QString::fromUtf8(
                kDzialalnosci[indeksDzialalnosci++ % int(std::size(kDzialalnosci))]);
            QStringList osoby;
            for (const PlanUdzialowca& u : f.udzialowcy) osoby << u.imie + QLatin1Char(' ') + u.nazwisko;
            if (f.udzialowcy.size() > 1) {
                f.pelna = dz + QStringLiteral(" s.c. ") + osoby.join(QStringLiteral(", "));
                // Keeps the first two words: "Transport Drogowy Towarów" gives "TRANSPORT DROGOWY
                // S.C.". A sole trader below gets one word and the surname instead.
                f.skrot = dz.section(QLatin1Char(' '), 0, 1).toUpper() + QStringLiteral(" S.C.");
            } else {
                f.pelna = dz + QLatin1Char(' ') + osoby.value(0);
                f.skrot = dz.section(QLatin1Char(' '), 0, 0).toUpper() + QLatin1Char(' ') +
                          f.udzialowcy.value(0).nazwisko.toUpper();
                // A sole trader's tax number is his own.
                f.nip = f.udzialowcy.value(0).nip;
            }
            // Must come before the e-mail is built, so that the address is made from TESTOWA and
            // not from the owner's surname.
            if (f.testowa) {
                f.pelna = QStringLiteral("FIRMA TESTOWA ") + f.pelna;
                f.skrot = QStringLiteral("TESTOWA");
            }
            f.email = QStringLiteral("%1@poczta.example.pl").arg(dlaSlugu(f.skrot));
        }
        plan.firmy.append(f);
    }

    // Rights: the administrator to everything directly; user 2 directly to 1..3; user 3
    // directly to 4; the group "Księgowość" (users 2 and 3) to every ordinary company from 5
    // on; the group "Kadry i płace" (user 4) to 1 and 4; user 4 directly to the test company.
    for (const PlanFirmy& f : plan.firmy) {
        plan.prawa.append({1, 0, f.numer});
        // These conditions are independent and their rows add up: with three companies, number 3
        // is also the test company and is opened to users 1, 2 and 4.
        if (f.numer <= 3) plan.prawa.append({2, 0, f.numer});
        if (f.numer == 4) plan.prawa.append({3, 0, f.numer});
        if (f.numer >= 5 && !f.testowa) plan.prawa.append({0, 1, f.numer});
        if (f.numer == 1 || f.numer == 4) plan.prawa.append({0, 2, f.numer});
        if (f.testowa) plan.prawa.append({4, 0, f.numer});
    }
    return plan;
}

// Length and digits are checked first, because the sum reads nine characters and the comparison
// the tenth. A remainder of 10 has no valid check digit.
bool poprawnyNip(const QString& nip) {
    if (nip.size() != 10) return false;
    for (QChar c : nip)
        if (!c.isDigit()) return false;
    const int k = sumaWazona(nip, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
    return k != 10 && k == nip[9].digitValue();
}

// Checks length, digits and checksum but not the birth date, so eleven zeros pass.
bool poprawnyPesel(const QString& pesel) {
    if (pesel.size() != 11) return false;
    for (QChar c : pesel)
        if (!c.isDigit()) return false;
    return (10 - sumaWazona(pesel, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}) % 10) % 10 == pesel[10].digitValue();
}

// Accepts only the nine-digit form; 145000000 passes because its remainder of 10 counts as 0.
bool poprawnyRegon(const QString& regon) {
    if (regon.size() != 9) return false;
    for (QChar c : regon)
        if (!c.isDigit()) return false;
    return sumaWazona(regon, {8, 9, 2, 3, 4, 5, 6, 7}) % 11 % 10 == regon[8].digitValue();
}

}  // namespace demo
