/*
 * Holds a banded grid's arrangement as an ordered list of bands, each with its ordered column
 * indices, plus one record per column with its band, width and own visibility. A column's band is
 * therefore stored twice, and code that moves a column must change both places. The definition
 * supplies the starting state and the rules for moving; the setters and moves change the state,
 * Zapisz writes it out by name, and Wczytaj rebuilds it in local copies that replace the members
 * only at the end. Apart from UstawSortowanie, methods given a column index use it unchecked.
 */
#include "platform/widgets/TUkladSiatki.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavik {

namespace {
// Keys of the stored JSON. Renaming one that Wczytaj looks up makes layouts already stored lose
// that setting, or be refused whole in the case of kPasma.
const QString kNazwa = QStringLiteral("nazwa");
const QString kWidoczne = QStringLiteral("widoczne");
const QString kWidoczna = QStringLiteral("widoczna");
const QString kKolumny = QStringLiteral("kolumny");
const QString kPasma = QStringLiteral("pasma");
const QString kSzerokosc = QStringLiteral("szerokosc");
const QString kSortowanie = QStringLiteral("sortowanie");
const QString kKolumna = QStringLiteral("kolumna");
const QString kMalejaco = QStringLiteral("malejaco");
const QString kUklad = QStringLiteral("uklad");
const QString kWersja = QStringLiteral("wersja");
}  // namespace

TUkladSiatki::TUkladSiatki(const TDefinicjaSiatki& definicja) : def_(definicja) { Projektowy(); }

// Exact comparison, letter case included; the first of two equal names wins.
int TUkladSiatki::indeksPasma(const QString& nazwa) const {
    for (int i = 0; i < def_.Pasma.size(); ++i)
        if (def_.Pasma[i].Nazwa == nazwa) return i;
    return -1;
}

int TUkladSiatki::indeksKolumny(const QString& nazwa) const {
    for (int i = 0; i < def_.Kolumny.size(); ++i)
        if (def_.Kolumny[i].Nazwa == nazwa) return i;
    return -1;
}

// A column naming no band of the definition belongs to the first band.
int TUkladSiatki::pasmoProjektowe(int kolumna) const {
    // indeksPasma gives -1 for an unknown name and max turns it into 0. This is the band by
    // design, not the one the column sits in now.
    return std::max(0, indeksPasma(def_.Kolumny[kolumna].Pasmo));
}

// Turns a definition index into a place in pasma_, which differ once bands are reordered: with the
// bands standing as 2, 0, 1, band 0 is at position 1.
int TUkladSiatki::pozycjaPasma(int pasmo) const {
    for (size_t i = 0; i < pasma_.size(); ++i)
        if (pasma_[i].Definicja == pasmo) return static_cast<int>(i);
    return -1;
}

void TUkladSiatki::Projektowy() {
    pasma_.clear();
    kolumny_.assign(def_.Kolumny.size(), TKolumna{});
    for (int b = 0; b < def_.Pasma.size(); ++b) pasma_.push_back({b, def_.Pasma[b].Widoczne, {}});
    for (int k = 0; k < def_.Kolumny.size(); ++k) {
        const int b = pasmoProjektowe(k);
        kolumny_[k] = {b, def_.Kolumny[k].Szerokosc, def_.Kolumny[k].Widoczna};
        // With no bands in the definition the columns keep their records but stand in no list, so
        // Kolejnosc returns nothing.
        if (!pasma_.empty()) pasma_[b].Kolumny.push_back(k);
    }
    sortKolumna_ = -1;
    sortMalejace_ = false;
    spozaUkladu_.clear();
}

bool TUkladSiatki::WidocznePasmo(int pasmo) const {
    const int p = pozycjaPasma(pasmo);
    return p >= 0 && pasma_[p].Widoczne;
}

// Hiding a band leaves its columns' own flags alone, so showing it again brings back the same
// columns as before.
bool TUkladSiatki::Widoczna(int kolumna) const {
    return kolumny_[kolumna].Widoczna && WidocznePasmo(kolumny_[kolumna].Pasmo);
}

int TUkladSiatki::SzerokoscPasma(int pasmo) const {
    const int p = pozycjaPasma(pasmo);
    if (p < 0 || !pasma_[p].Widoczne) return 0;
    // For columns of 80, 50 (hidden) and 120 the sum is 200.
    int suma = 0;
    for (int k : pasma_[p].Kolumny)
        if (kolumny_[k].Widoczna) suma += kolumny_[k].Szerokosc;
    return suma;
}

std::vector<int> TUkladSiatki::Kolejnosc() const {
    std::vector<int> wynik;
    wynik.reserve(kolumny_.size());
    for (const TPasmo& p : pasma_) wynik.insert(wynik.end(), p.Kolumny.begin(), p.Kolumny.end());
    return wynik;
}

void TUkladSiatki::UstawSzerokosc(int kolumna, int szerokosc) {
    // Zero or a negative width is ignored and the old one stays; a column disappears through its
    // visibility, not its width.
    if (szerokosc > 0) kolumny_[kolumna].Szerokosc = szerokosc;
}

void TUkladSiatki::UstawWidocznosc(int kolumna, bool widoczna) { kolumny_[kolumna].Widoczna = widoczna; }

void TUkladSiatki::UstawWidocznoscPasma(int pasmo, bool widoczne) {
    const int p = pozycjaPasma(pasmo);
    if (p >= 0) pasma_[p].Widoczne = widoczne;
}

bool TUkladSiatki::MoznaPrzeniesc(int kolumna, int pasmo) const {
    // Compared with the design band, so a column that was moved away can return, and a column of a
    // closed band can still change its place inside it.
    const int wlasne = pasmoProjektowe(kolumna);
    if (pasmo == wlasne) return true;
    if (pasmo < 0 || pasmo >= def_.Pasma.size()) return false;
    return !def_.Pasma[wlasne].TylkoWlasneKolumny && !def_.Pasma[pasmo].TylkoWlasneKolumny;
}

bool TUkladSiatki::PrzesunKolumne(int kolumna, int pasmo, int pozycja) {
    if (!MoznaPrzeniesc(kolumna, pasmo)) return false;
    const int z = pozycjaPasma(kolumny_[kolumna].Pasmo);
    const int d = pozycjaPasma(pasmo);
    // Both bands are looked up before the first change, so a refusal leaves the lists as they
    // were.
    if (z < 0 || d < 0) return false;
    auto& skad = pasma_[z].Kolumny;
    // The result of find is used as it is: the column must stand in the list of the band its
    // record names.
    skad.erase(std::find(skad.begin(), skad.end(), kolumna));
    auto& dokad = pasma_[d].Kolumny;
    // The size is taken after the removal because source and target may be the same list. Moving 4
    // to position 2 in 4, 7, 9 first leaves 7, 9, then gives 7, 9, 4.
    pozycja = std::clamp(pozycja, 0, static_cast<int>(dokad.size()));
    dokad.insert(dokad.begin() + pozycja, kolumna);
    kolumny_[kolumna].Pasmo = pasmo;
    return true;
}

void TUkladSiatki::PrzesunPasmo(int pasmo, int pozycja) {
    const int z = pozycjaPasma(pasmo);
    if (z < 0) return;
    TPasmo p = std::move(pasma_[z]);
    pasma_.erase(pasma_.begin() + z);
    // The position counts the remaining bands: band 0 moved to 1 among 0, 1, 2 gives 1, 0, 2.
    pozycja = std::clamp(pozycja, 0, static_cast<int>(pasma_.size()));
    pasma_.insert(pasma_.begin() + pozycja, std::move(p));
}

void TUkladSiatki::UstawSortowanie(int kolumna, bool malejace) {
    // An index out of range means no sorting, and the direction then falls back to ascending.
    sortKolumna_ = kolumna >= 0 && kolumna < static_cast<int>(kolumny_.size()) ? kolumna : -1;
    sortMalejace_ = sortKolumna_ >= 0 && malejace;
}

QByteArray TUkladSiatki::Zapisz() const {
    QJsonArray pasma;
    // Bands and columns are written by name and in their current order, so a stored layout still
    // fits after the definition gains or reorders some.
    for (const TPasmo& p : pasma_) {
        QJsonArray kolumny;
        for (int k : p.Kolumny)
            kolumny.append(QJsonObject{{kNazwa, def_.Kolumny[k].Nazwa},
                                       {kSzerokosc, kolumny_[k].Szerokosc},
                                       {kWidoczna, kolumny_[k].Widoczna}});
        pasma.append(QJsonObject{{kNazwa, def_.Pasma[p.Definicja].Nazwa},
                                 {kWidoczne, p.Widoczne},
                                 {kKolumny, kolumny}});
    }
    QJsonObject uklad{{kUklad, QStringLiteral("TSiatka")}, {kWersja, 1}, {kPasma, pasma}};
    // Without a sorted column the key is left out, which Wczytaj reads as no sorting.
    if (sortKolumna_ >= 0)
        uklad.insert(kSortowanie, QJsonObject{{kKolumna, def_.Kolumny[sortKolumna_].Nazwa},
                                              {kMalejaco, sortMalejace_}});
    return QJsonDocument(uklad).toJson(QJsonDocument::Compact);
}

// Works in three passes: the bands and columns the layout lists, then the bands it lacks, then the
// columns still without a place. The last pass needs the bands complete.
bool TUkladSiatki::Wczytaj(const QByteArray& dane) {
    QJsonParseError blad{};
    const QJsonDocument dok = QJsonDocument::fromJson(dane, &blad);
    if (blad.error != QJsonParseError::NoError || !dok.isObject()) return false;
    const QJsonObject uklad = dok.object();
    if (!uklad.value(kPasma).isArray()) return false;

    const int ilePasm = def_.Pasma.size();
    const int ileKolumn = def_.Kolumny.size();
    std::vector<TPasmo> pasma;
    std::vector<TKolumna> kolumny(ileKolumn);
    std::vector<bool> jestPasmo(ilePasm, false);
    std::vector<bool> jestKolumna(ileKolumn, false);
    // Starting from the design values lets each stored field that is missing or unusable simply be
    // skipped.
    for (int k = 0; k < ileKolumn; ++k)
        kolumny[k] = {pasmoProjektowe(k), def_.Kolumny[k].Szerokosc, def_.Kolumny[k].Widoczna};

    for (const QJsonValue& wp : uklad.value(kPasma).toArray()) {
        const QJsonObject op = wp.toObject();
        const int b = indeksPasma(op.value(kNazwa).toString());
        // Of a band stored twice the first entry counts.
        if (b < 0 || jestPasmo[b]) continue;
        jestPasmo[b] = true;
        TPasmo pasmo{b, def_.Pasma[b].Widoczne, {}};
        if (op.value(kWidoczne).isBool()) pasmo.Widoczne = op.value(kWidoczne).toBool();
        for (const QJsonValue& wk : op.value(kKolumny).toArray()) {
            const QJsonObject ok = wk.toObject();
            const int k = indeksKolumny(ok.value(kNazwa).toString());
            // A column refused here stays unmarked, so a later entry in a permitted band can still
            // take it; otherwise the last pass places it.
            if (k < 0 || jestKolumna[k] || !MoznaPrzeniesc(k, b)) continue;
            jestKolumna[k] = true;
            kolumny[k].Pasmo = b;
            // A missing or non-numeric width reads as 0 and fails the range test; a fraction is
            // cut, so 120.7 becomes 120.
            const double szerokosc = ok.value(kSzerokosc).toDouble();
            if (szerokosc >= 1 && szerokosc <= 100000) kolumny[k].Szerokosc = static_cast<int>(szerokosc);
            if (def_.Kolumny[k].DoDostosowania && ok.value(kWidoczna).isBool())
                kolumny[k].Widoczna = ok.value(kWidoczna).toBool();
            pasmo.Kolumny.push_back(k);
        }
        pasma.push_back(std::move(pasmo));
    }

    // Bands the layout does not know: after the nearest band that precedes them by design.
    for (int b = 0; b < ilePasm; ++b) {
        if (jestPasmo[b]) continue;
        auto gdzie = pasma.begin();
        // With design order 0, 1, 2, 3 and 2, 0 stored, band 1 goes after 0 and band 3 after 2,
        // giving 2, 3, 0, 1. A band with no predecessor goes to the front.
        for (int poprzednie = b - 1; poprzednie >= 0; --poprzednie) {
            auto it = std::find_if(pasma.begin(), pasma.end(),
                                   [&](const TPasmo& p) { return p.Definicja == poprzednie; });
            if (it != pasma.end()) {
                gdzie = it + 1;
                break;
            }
        }
        pasma.insert(gdzie, TPasmo{b, def_.Pasma[b].Widoczne, {}});
        jestPasmo[b] = true;
    }

    // Columns the layout does not know (or had in a band they may not sit in): in their own
    // band after the nearest column that precedes them by design and sits there now.
    std::vector<int> spozaUkladu;
    for (int k = 0; k < ileKolumn; ++k) {
        if (jestKolumna[k]) continue;
        spozaUkladu.push_back(k);
        const int b = kolumny[k].Pasmo;
        // Counts on the pass above having put the definition's bands into pasma.
        auto pasmo = std::find_if(pasma.begin(), pasma.end(),
                                  [&](const TPasmo& p) { return p.Definicja == b; });
        auto& lista = pasmo->Kolumny;
        auto gdzie = lista.begin();
        for (int poprzednia = k - 1; poprzednia >= 0; --poprzednia) {
            // Columns placed earlier in this pass serve as neighbours too. With 3, 1 stored from
            // 0, 1, 2, 3 in one band, 0 goes to the front and 2 after 1: 0, 3, 1, 2.
            if (!jestKolumna[poprzednia] || kolumny[poprzednia].Pasmo != b) continue;
            auto it = std::find(lista.begin(), lista.end(), poprzednia);
            if (it != lista.end()) {
                gdzie = it + 1;
                break;
            }
        }
        lista.insert(gdzie, k);
        jestKolumna[k] = true;
    }

    int sortKolumna = -1;
    bool sortMalejace = false;
    const QJsonObject sort = uklad.value(kSortowanie).toObject();
    if (!sort.isEmpty()) {
        sortKolumna = indeksKolumny(sort.value(kKolumna).toString());
        sortMalejace = sortKolumna >= 0 && sort.value(kMalejaco).toBool();
    }

    // Nothing after this point can refuse the layout, so the members change together or not at
    // all.
    pasma_ = std::move(pasma);
    kolumny_ = std::move(kolumny);
    sortKolumna_ = sortKolumna;
    sortMalejace_ = sortMalejace;
    spozaUkladu_ = std::move(spozaUkladu);
    return true;
}

}  // namespace tavik
