/*
 * Holds the grid's rows and turns them into texts, ticks and tooltips for a Qt view. A row has a
 * data number d that addresses wiersze_, zZrodla_, teksty_ and kluczeSortu_; kolejnosc_ maps a
 * display row to d and wyswietlany_ maps it back. Values may stay in the source until asked for,
 * and a text is formatted at its first use and then kept. Sorting and removal change kolejnosc_,
 * while places of removed rows remain until scalDane closes them. UstawKolumny and UstawDane set
 * the model up anew; ZastapWiersze changes single rows through an index of their keys.
 */
#include "platform/widgets/TModelSiatki.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavik {

const QString TModelSiatki::ZnakZaznaczenia = QStringLiteral("✓");

namespace {

const QVariant kPusta;
const QString kPustyTekst;
// zZrodla_ of a row of the data that was taken off.
constexpr int kUsuniety = -2;

QString jednaLinia(QString tekst) {
    for (QChar& c : tekst)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return tekst;
}

// Null equals only null, numbers compare by value and everything else by text: the number 1 equals
// the text "1" but not "1.0".
bool rowneWartosci(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (TModelSiatki::JestLiczba(a) && TModelSiatki::JestLiczba(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

}  // namespace

TModelSiatki::TModelSiatki(QObject* parent) : QAbstractTableModel(parent) {}

bool TModelSiatki::JestLiczba(const QVariant& wartosc) {
    switch (wartosc.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Accepts a number equal to 1, true, or the text "1" with blanks around it; 2, -1 and the text
// "1.0" count as clear. Bool has its own test because JestLiczba does not include it.
bool TModelSiatki::JestJeden(const QVariant& wartosc) {
    if (wartosc.isNull()) return false;
    if (JestLiczba(wartosc)) return wartosc.toDouble() == 1.0;
    if (wartosc.typeId() == QMetaType::Bool) return wartosc.toBool();
    return wartosc.toString().trimmed() == QLatin1String("1");
}

void TModelSiatki::UstawKolumny(const QList<TKolumnaSiatki>& kolumny) {
    beginResetModel();
    kolumny_ = kolumny;
    // Formats are parsed once and kept at the column's position. The sort is dropped, as its
    // number means a column of the old list, so the rows return to data order.
    formatyKolumn_.clear();
    for (const TKolumnaSiatki& k : kolumny_) formatyKolumn_.emplace_back(k.Format);
    sortKolumna_ = -1;
    sortMalejace_ = false;
    przypiszPola();
    ustalKolejnosc();
    endResetModel();
}

void TModelSiatki::UstawFormaty(const TFormatySiatki& formaty) {
    formaty_ = formaty;
    // Clearing the marks is enough: a text is made again when next read. The rows keep their
    // present order, and with the sort keys gone the next change that has to place a row sorts
    // everything anew (see przestaw).
    std::fill(gotowe_.begin(), gotowe_.end(), quint8(0));
    kluczeSortu_.clear();  // of the texts as they were
    if (!kolejnosc_.empty()) emit dataChanged(index(0, 0), index(IleWierszy() - 1, columnCount() - 1));
}

void TModelSiatki::przypiszPola() {
    indeksyPol_.clear();
    // Going backwards lets the first of several fields with one name win: with "Nazwa" at 0 and
    // "NAZWA" at 2, both spellings end up at 0. The upper-case entry serves lookups in other
    // letter cases.
    for (int i = pola_.size() - 1; i >= 0; --i) {
        indeksyPol_.insert(pola_[i], i);
        indeksyPol_.insert(pola_[i].toUpper(), i);
    }
    poleKolumny_.assign(kolumny_.size(), -1);
    for (int k = 0; k < kolumny_.size(); ++k) poleKolumny_[k] = IndeksPola(kolumny_[k].Pole);
    // One mark per cell, row by row: with 10 columns, data row 3, column 4 has mark 34. wiersze_
    // must have its final size by now.
    const size_t komorek = wiersze_.size() * kolumny_.size();
    teksty_.clear();
    teksty_.resize(wiersze_.size());
    gotowe_.assign(komorek, 0);
}

void TModelSiatki::UstawDane(TDaneSiatki dane) {
    if (!kolejnosc_.empty()) {
        beginRemoveRows(QModelIndex(), 0, IleWierszy() - 1);
        kolejnosc_.clear();
        wiersze_.clear();
        zZrodla_.clear();
        endRemoveRows();
    }
    const int ile = dane.IleWierszy();
    if (ile > 0) beginInsertRows(QModelIndex(), 0, ile - 1);
    pola_ = std::move(dane.Pola);
    zrodlo_ = std::move(dane.Zrodlo);
    // With a source, rows start empty and zZrodla_ holds the source row to fetch; -1 marks a row
    // whose values are already in wiersze_.
    if (zrodlo_) {
        wiersze_.assign(size_t(ile), QVariantList());
        zZrodla_.resize(size_t(ile));
        std::iota(zZrodla_.begin(), zZrodla_.end(), 0);
    } else {
        wiersze_ = std::move(dane.Wiersze);
        // Short rows are filled up with nulls, since later reads index a row by field without
        // checking its length.
        for (QVariantList& w : wiersze_)
            while (w.size() < pola_.size()) w.append(QVariant());
        zZrodla_.assign(wiersze_.size(), -1);
    }
    usunietych_ = 0;
    poleIndeksu_ = -1;
    indeks_.clear();
    // The order matters: przypiszPola finds the columns' fields and clears the old texts,
    // ustalKolejnosc sorts by the new texts, and the key index looks its field up by the new
    // names.
    przypiszPola();
    ustalKolejnosc();
    if (const int klucz = poleKlucza_.isEmpty() ? -1 : IndeksPola(poleKlucza_); klucz >= 0) zbudujIndeks(klucz);
    if (ile > 0) endInsertRows();
}

bool TModelSiatki::Calkowita(const QVariant& wartosc) {
    switch (wartosc.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort: return true;
    case QMetaType::ULongLong:
    // A value above 9223372036854775807 would turn negative in toLongLong, so it is not taken as
    // whole and gets its text as the key.
    case QMetaType::ULong: return wartosc.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    default: return false;
    }
}

// Makes keys that match across types: 12 and the text "12" both become the number 12, while "012"
// and "+12" are not how 12 is written and stay texts. A null gets the key of an empty text.
TModelSiatki::TKlucz TModelSiatki::kluczWartosci(const QVariant& wartosc) {
    TKlucz k;
    if (Calkowita(wartosc)) {
        k.Liczba = wartosc.toLongLong();
        return k;
    }
    // Any other value by its text; a text that is how a whole number is written is that number.
    k.Tekst = wartosc.toString();
    bool liczba = false;
    const qint64 n = k.Tekst.toLongLong(&liczba);
    if (liczba && k.Tekst == QString::number(n)) {
        k.Liczba = n;
        k.Tekst.clear();
    } else {
        k.JestTekst = true;
    }
    return k;
}

void TModelSiatki::zbudujIndeks(int pole) {
    // zwolnij and ZastapWiersze keep the index up to date and UstawDane drops it, so an index of
    // the same field needs no rebuilding.
    if (poleIndeksu_ == pole) return;
    poleIndeksu_ = pole;
    indeks_.clear();
    indeks_.reserve(qsizetype(wiersze_.size()) - usunietych_);
    indeksPowtorzenia_ = false;
    indeksNieCalkowitych_ = 0;
    for (size_t d = 0; d < wiersze_.size(); ++d) {
        if (zZrodla_[d] == kUsuniety) continue;
        const QVariant v = wartoscPola(d, pole);
        if (!Calkowita(v)) ++indeksNieCalkowitych_;
        TKlucz k = kluczWartosci(v);
        // Of rows with a repeated key the last in data order stays in the index; the flag tells
        // its users that it does not lead to the others.
        if (const auto it = indeks_.find(k); it != indeks_.end()) {
            indeksPowtorzenia_ = true;
            *it = int(d);
        } else {
            indeks_.insert(std::move(k), int(d));
        }
    }
}

void TModelSiatki::aktualizujWyswietlane() const {
    // Built on demand after the order has changed. Places of removed rows stay -1, because
    // kolejnosc_ no longer names them.
    if (wyswietlanyAktualny_) return;
    wyswietlany_.assign(wiersze_.size(), -1);
    for (size_t w = 0; w < kolejnosc_.size(); ++w) wyswietlany_[size_t(kolejnosc_[w])] = int(w);
    wyswietlanyAktualny_ = true;
}

// Empties the place of a row already taken out of kolejnosc_ without moving other rows, so data
// numbers held elsewhere stay valid. The kUsuniety mark makes later passes skip the place.
void TModelSiatki::zwolnij(size_t d) {
    if (zZrodla_[d] == kUsuniety) return;
    // The key is read before the values go. With repeated keys the entry is erased even if it
    // leads to another row, because ZastapWiersze removes the rows of one key together.
    if (poleIndeksu_ >= 0) {
        const QVariant v = wartoscPola(d, poleIndeksu_);
        if (!Calkowita(v)) --indeksNieCalkowitych_;
        const auto it = indeks_.constFind(kluczWartosci(v));
        if (it != indeks_.cend() && (*it == int(d) || indeksPowtorzenia_)) indeks_.erase(it);
    }
    wiersze_[d] = QVariantList();
    zZrodla_[d] = kUsuniety;
    teksty_[d].reset();
    if (d < kluczeSortu_.size()) kluczeSortu_[d].reset();
    ++usunietych_;
}

// Closes the places of removed rows. ZastapWiersze calls it when the empty places exceed both 1024
// and the number of rows left: with 5000 rows left, at 5001.
void TModelSiatki::scalDane() {
    const size_t nk = kolumny_.size();
    std::vector<int> nowe(wiersze_.size(), -1);
    size_t n = 0;
    const bool zKluczami = kluczeSortu_.size() == wiersze_.size();
    // Rows move only towards the start, so nothing is overwritten before it has been moved. With
    // place 1 of 0 to 3 removed, nowe becomes 0, -1, 1, 2.
    for (size_t d = 0; d < wiersze_.size(); ++d) {
        if (zZrodla_[d] == kUsuniety) continue;
        nowe[d] = int(n);
        if (n != d) {
            wiersze_[n] = std::move(wiersze_[d]);
            zZrodla_[n] = zZrodla_[d];
            teksty_[n] = std::move(teksty_[d]);
            std::copy_n(gotowe_.begin() + ptrdiff_t(d * nk), nk, gotowe_.begin() + ptrdiff_t(n * nk));
            if (zKluczami) kluczeSortu_[n] = std::move(kluczeSortu_[d]);
        }
        ++n;
    }
    wiersze_.resize(n);
    zZrodla_.resize(n);
    teksty_.resize(n);
    gotowe_.resize(n * nk);
    if (zKluczami)
        kluczeSortu_.resize(n);
    else
        kluczeSortu_.clear();
    usunietych_ = 0;
    for (int& k : kolejnosc_) k = nowe[size_t(k)];
    for (auto it = indeks_.begin(); it != indeks_.end(); ++it) *it = nowe[size_t(*it)];
    wyswietlanyAktualny_ = false;
}

// Removes the rows with keys in usun, then replaces the rows whose keys come in nowe and appends
// the rest. A key in both lists therefore loses its old row and comes back as a new one. Nothing
// happens when the key field is unknown.
void TModelSiatki::ZastapWiersze(const QString& poleKlucza, TDaneSiatki nowe, const QVariantList& usun) {
    const int klucz = IndeksPola(poleKlucza);
    if (klucz < 0) return;
    const size_t nk = kolumny_.size();
    zbudujIndeks(klucz);

    // The rows that go, from the bottom of the display up, each run of neighbouring rows as one
    // removal.
    QSet<TKlucz> doUsuniecia;
    // A null would get the key of an empty text and take off the rows that have no key.
    for (const QVariant& v : usun)
        if (!v.isNull()) doUsuniecia.insert(kluczWartosci(v));
    if (!doUsuniecia.isEmpty()) {
        std::vector<int> wyswietlane;
        if (indeksPowtorzenia_) {
            for (int w = 0; w < IleWierszy(); ++w)
                if (doUsuniecia.contains(kluczWartosci(wartoscPola(size_t(kolejnosc_[size_t(w)]), klucz))))
                    wyswietlane.push_back(w);
        } else {
            aktualizujWyswietlane();
            for (const TKlucz& k : std::as_const(doUsuniecia))
                if (const auto it = indeks_.constFind(k); it != indeks_.cend())
                    wyswietlane.push_back(wyswietlany_[size_t(*it)]);
        }
        std::sort(wyswietlane.begin(), wyswietlane.end(), std::greater<int>());
        // Working from the bottom keeps the numbers of the remaining runs valid. For rows 7, 6 and
        // 3 the first pass removes 6 to 7, the second 3.
        for (size_t i = 0; i < wyswietlane.size();) {
            size_t j = i + 1;
            while (j < wyswietlane.size() && wyswietlane[j] == wyswietlane[j - 1] - 1) ++j;
            const int od = wyswietlane[j - 1], doW = wyswietlane[i];
            beginRemoveRows(QModelIndex(), od, doW);
            std::vector<int> dane(kolejnosc_.begin() + od, kolejnosc_.begin() + doW + 1);
            kolejnosc_.erase(kolejnosc_.begin() + od, kolejnosc_.begin() + doW + 1);
            wyswietlanyAktualny_ = false;
            endRemoveRows();
            for (int d : dane) zwolnij(size_t(d));
            i = j;
        }
    }
    if (nowe.IleWierszy() > 0) {
        // Our fields in the new rows.
        std::vector<int> zrodlo(size_t(pola_.size()), -1);
        // A field the new rows lack stays at -1 and becomes null, even where the replaced row had
        // a value.
        for (qsizetype i = 0; i < pola_.size(); ++i)
            for (qsizetype j = 0; j < nowe.Pola.size(); ++j)
                if (nowe.Pola[j].compare(pola_[i], Qt::CaseInsensitive) == 0) {
                    zrodlo[size_t(i)] = int(j);
                    break;
                }
        aktualizujWyswietlane();
        const bool posortowane = sortKolumna_ >= 0;
        std::vector<int> doPrzestawienia;  // rows of the data whose sorted text changed, and new ones
        QSet<TKlucz> wziete;
        std::vector<std::pair<QVariantList, TKlucz>> dodane;
        for (int n = 0; n < nowe.IleWierszy(); ++n) {
            const QVariantList nowy = nowe.Wiersz(n);
            QVariantList wartosci;
            wartosci.reserve(pola_.size());
            for (int z : zrodlo) wartosci.append(z >= 0 && z < nowy.size() ? nowy[z] : QVariant());
            TKlucz k = kluczWartosci(wartosci[klucz]);
            // Of several new rows with one key the first is used.
            if (wziete.contains(k)) continue;
            wziete.insert(k);
            const auto it = indeks_.constFind(k);
            if (it == indeks_.cend()) {
                dodane.emplace_back(std::move(wartosci), std::move(k));
                continue;
            }
            const size_t d = size_t(it.value());
            const int w = wyswietlany_[d];
            // A copy, because tekst returns a reference to the kept text, which is overwritten
            // when the new value is formatted below. The row is moved only if the two differ.
            const QString przed = posortowane ? tekst(d, sortKolumna_) : QString();
            // The same key may change its type: the number 5 replaced by the text "5" raises the
            // count by one.
            indeksNieCalkowitych_ += int(!Calkowita(wartosci[klucz])) - int(!Calkowita(wartoscPola(d, klucz)));
            wiersze_[d] = std::move(wartosci);
            zZrodla_[d] = -1;
            std::fill(gotowe_.begin() + ptrdiff_t(d * nk), gotowe_.begin() + ptrdiff_t((d + 1) * nk), quint8(0));
            if (posortowane && tekst(d, sortKolumna_) != przed) doPrzestawienia.push_back(int(d));
            if (nk > 0 && w >= 0) emit dataChanged(index(w, 0), index(w, int(nk) - 1));
        }
        if (!dodane.empty()) {
            const int od = IleWierszy();
            const bool zKluczami = kluczeSortu_.size() == wiersze_.size();
            beginInsertRows(QModelIndex(), od, od + int(dodane.size()) - 1);
            for (auto& [w, k] : dodane) {
                const int d = int(wiersze_.size());
                if (!Calkowita(w[klucz])) ++indeksNieCalkowitych_;
                indeks_.insert(std::move(k), d);
                wiersze_.push_back(std::move(w));
                zZrodla_.push_back(-1);
                kolejnosc_.push_back(d);
                // The map was brought up to date above and has one entry per data row, so the new
                // entry falls at d.
                wyswietlany_.push_back(int(kolejnosc_.size()) - 1);
                if (posortowane) doPrzestawienia.push_back(d);
            }
            teksty_.resize(wiersze_.size());
            gotowe_.resize(wiersze_.size() * nk, 0);
            if (zKluczami) kluczeSortu_.resize(wiersze_.size());
            endInsertRows();
        }
        if (!doPrzestawienia.empty()) przestaw(std::move(doPrzestawienia));
    }
    // The places of rows taken off are closed up once they outnumber the rows.
    if (usunietych_ > std::max(1024, IleWierszy())) scalDane();
}

bool TModelSiatki::przed(int a, int b) const {
    const int wynik = kluczeSortu_[size_t(a)]->compare(*kluczeSortu_[size_t(b)]);
    if (wynik != 0) return sortMalejace_ ? wynik > 0 : wynik < 0;
    // Equal texts keep data order in both directions. This makes the order definite although
    // std::sort is not stable, and gives przestaw a single right place for a row.
    return a < b;
}

void TModelSiatki::przestaw(std::vector<int> wiersze) {
    // Without the sort keys of the other rows (the formats changed meanwhile): sorted anew.
    if (kluczeSortu_.size() != wiersze_.size() || !porownanie_) {
        Sortuj(sortKolumna_, sortMalejace_);
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because listeners may create persistent indexes in answer to it.
    // They are remembered by data number, which the new order does not change.
    const QModelIndexList stare = persistentIndexList();
    std::vector<int> zrodla;
    zrodla.reserve(size_t(stare.size()));
    for (const QModelIndex& i : stare) zrodla.push_back(kolejnosc_[size_t(i.row())]);

    // The other rows keep their order (the sort's, by their unchanged keys); each row moved goes
    // where the sort puts it among them.
    std::vector<quint8> przestawiany(wiersze_.size(), 0);
    for (int d : wiersze) {
        kluczeSortu_[size_t(d)] = porownanie_->sortKey(tekst(size_t(d), sortKolumna_));
        przestawiany[size_t(d)] = 1;
    }
    std::sort(wiersze.begin(), wiersze.end(), [this](int a, int b) { return przed(a, b); });
    std::vector<int> reszta;
    reszta.reserve(kolejnosc_.size());
    for (int d : kolejnosc_)
        if (!przestawiany[size_t(d)]) reszta.push_back(d);
    std::vector<int> nowa;
    nowa.reserve(kolejnosc_.size());
    auto od = reszta.begin();
    // Both lists are sorted, so a search can start where the last one ended. With A, C, E at rest
    // and B, D moved, the result is A, B, C, D, E.
    for (int d : wiersze) {
        const auto miejsce = std::lower_bound(od, reszta.end(), d, [this](int a, int b) { return przed(a, b); });
        nowa.insert(nowa.end(), od, miejsce);
        nowa.push_back(d);
        od = miejsce;
    }
    nowa.insert(nowa.end(), od, reszta.end());
    kolejnosc_ = std::move(nowa);
    wyswietlanyAktualny_ = false;
    aktualizujWyswietlane();

    QModelIndexList nowe;
    nowe.reserve(stare.size());
    for (qsizetype i = 0; i < stare.size(); ++i)
        nowe.append(index(wyswietlany_[size_t(zrodla[size_t(i)])], stare[i].column()));
    changePersistentIndexList(stare, nowe);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TModelSiatki::rowCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : IleWierszy(); }

int TModelSiatki::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : static_cast<int>(kolumny_.size());
}

QVariant TModelSiatki::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid()) return {};
    const int w = indeks.row();
    const int k = indeks.column();
    switch (rola) {
    case Qt::DisplayRole:
        return Tekst(w, k);
    case Qt::ToolTipRole: {
        const QString tekst = Podpowiedz(w, k, false);
        return tekst.isEmpty() ? QVariant() : QVariant(tekst);
    }
    case Qt::CheckStateRole:
        if (kolumny_[k].Edytor == TRodzajEdytora::PoleWyboru)
            return Zaznaczone(w, k) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return kolumny_[k].Edytor == TRodzajEdytora::Liczba ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        return Wartosc(w, k);
    default:
        return {};
    }
}

// Starts from the tooltip field, else the raw memo, else the cell's text (in text columns, or in
// others when sciety is set). With sciety the cell's own text is put first unless already
// contained, and the row's tooltip goes above it.
QString TModelSiatki::Podpowiedz(int w, int k, bool sciety) const {
    if (w < 0 || w >= IleWierszy() || k < 0 || k >= kolumny_.size()) return {};
    // The whole text of texts that may not fit: memos with their line breaks.
    QString tekst;
    if (!kolumny_[k].PolePodpowiedzi.isEmpty()) tekst = Pole(w, kolumny_[k].PolePodpowiedzi).toString();
    else if (kolumny_[k].Edytor == TRodzajEdytora::Memo) tekst = Wartosc(w, k).toString();
    else if (kolumny_[k].Edytor == TRodzajEdytora::Tekst || sciety) tekst = Tekst(w, k);
    if (sciety && !tekst.contains(Tekst(w, k))) tekst = tekst.isEmpty() ? Tekst(w, k) : Tekst(w, k) + QLatin1Char('\n') + tekst;
    const QString wiersza = podpowiedzWiersza_ ? podpowiedzWiersza_(TWiersz(*this, w)) : QString();
    if (!wiersza.isEmpty()) tekst = tekst.isEmpty() ? wiersza : wiersza + QLatin1Char('\n') + tekst;
    // A tooltip that looks like markup would be shown as such: a text from the database is
    // shown as it is written.
    return Qt::mightBeRichText(tekst) ? Qt::convertFromPlainText(tekst) : tekst;
}

QVariant TModelSiatki::headerData(int sekcja, Qt::Orientation orientacja, int rola) const {
    if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole && sekcja >= 0 && sekcja < kolumny_.size())
        return kolumny_[sekcja].Naglowek;
    return {};
}

Qt::ItemFlags TModelSiatki::flags(const QModelIndex& indeks) const {
    return indeks.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                            : Qt::NoItemFlags;
}

int TModelSiatki::IndeksPola(const QString& pole) const {
    auto it = indeksyPol_.constFind(pole);
    if (it != indeksyPol_.constEnd()) return it.value();
    it = indeksyPol_.constFind(pole.toUpper());
    return it != indeksyPol_.constEnd() ? it.value() : -1;
}

// The reference leads into wiersze_, so it must not be kept over calls that replace or remove
// rows. Reading one value fetches the whole row (see wiersz).
const QVariant& TModelSiatki::Wartosc(int wiersz, int kolumna) const {
    const int pole = poleKolumny_[kolumna];
    if (pole < 0 || wiersz < 0 || wiersz >= IleWierszy()) return kPusta;
    return this->wiersz(size_t(kolejnosc_[wiersz]))[pole];
}

const QVariant& TModelSiatki::Pole(int wiersz, const QString& pole) const {
    const int i = IndeksPola(pole);
    if (i < 0 || wiersz < 0 || wiersz >= IleWierszy()) return kPusta;
    return this->wiersz(size_t(kolejnosc_[wiersz]))[i];
}

// Fetches the whole row from the source at its first use and marks it -1, so that later reads find
// it in wiersze_. The method is const because this is only a cache.
const QVariantList& TModelSiatki::wiersz(size_t d) const {
    if (zZrodla_[d] >= 0) {
        QVariantList w;
        w.reserve(pola_.size());
        for (int p = 0; p < pola_.size(); ++p) w.append(zrodlo_(zZrodla_[d], p));
        wiersze_[d] = std::move(w);
        zZrodla_[d] = -1;
    }
    return wiersze_[d];
}

// Reads one field without fetching the rest of the row. d must not be a removed row: its value
// list is empty.
QVariant TModelSiatki::wartoscPola(size_t d, int pole) const {
    return zZrodla_[d] >= 0 ? zrodlo_(zZrodla_[d], pole) : wiersze_[d][pole];
}

bool TModelSiatki::Zaznaczone(int wiersz, int kolumna) const { return JestJeden(Wartosc(wiersz, kolumna)); }

const TPozycjaListy* TModelSiatki::Pozycja(int wiersz, int kolumna) const {
    const QVariant& w = Wartosc(wiersz, kolumna);
    if (w.isNull()) return nullptr;
    for (const TPozycjaListy& p : kolumny_[kolumna].Pozycje)
        if (rowneWartosci(p.Wartosc, w)) return &p;
    return nullptr;
}

const QString& TModelSiatki::Tekst(int wiersz, int kolumna) const {
    if (wiersz < 0 || wiersz >= IleWierszy()) return kPustyTekst;
    return tekst(static_cast<size_t>(kolejnosc_[wiersz]), kolumna);
}

// A row's texts lie in an array of their own, so the returned reference survives growth of
// teksty_. It ends with the row, and its text changes when the cell is formatted again.
const QString& TModelSiatki::tekst(size_t d, int kolumna) const {
    const size_t i = d * kolumny_.size() + kolumna;
    if (!gotowe_[i]) {
        if (!teksty_[d]) teksty_[d] = std::make_unique<QString[]>(size_t(kolumny_.size()));
        // A row not made yet is not made for one of its texts (a sort reads one column of all).
        const int pole = poleKolumny_[kolumna];
        teksty_[d][kolumna] = sformatuj(pole < 0 ? kPusta : wartoscPola(d, pole), kolumna);
        gotowe_[i] = 1;
    }
    return teksty_[d][kolumna];
}

// A null gives an empty text in every kind of column. In number and date columns a value that
// cannot be read as such is shown by its plain text instead of disappearing.
QString TModelSiatki::sformatuj(const QVariant& wartosc, int kolumna) const {
    const TKolumnaSiatki& k = kolumny_[kolumna];
    if (k.Edytor == TRodzajEdytora::PoleWyboru) return JestJeden(wartosc) ? ZnakZaznaczenia : QString();
    if (wartosc.isNull()) return QString();
    switch (k.Edytor) {
    case TRodzajEdytora::Memo:
        return jednaLinia(wartosc.toString());
    case TRodzajEdytora::ListaObrazkow: {
        for (const TPozycjaListy& p : k.Pozycje)
            if (rowneWartosci(p.Wartosc, wartosc)) return p.Tekst;
        return wartosc.toString();
    }
    case TRodzajEdytora::Liczba: {
        bool ok = false;
        const double liczba = wartosc.toDouble(&ok);
        if (!ok) return wartosc.toString();
        return formatyKolumn_[kolumna].Formatuj(liczba, formaty_.SeparatorDziesietny, formaty_.SeparatorTysiecy);
    }
    case TRodzajEdytora::Data: {
        const QDate data = wartosc.typeId() == QMetaType::QDateTime ? wartosc.toDateTime().date() : wartosc.toDate();
        if (!data.isValid()) return wartosc.toString();
        return formaty_.Data ? formaty_.Data(data) : data.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case TRodzajEdytora::DataCzas: {
        const QDateTime czas = wartosc.typeId() == QMetaType::QDate ? wartosc.toDate().startOfDay()
                                                                     : wartosc.toDateTime();
        if (!czas.isValid()) return wartosc.toString();
        return formaty_.DataCzas ? formaty_.DataCzas(czas)
                                 : czas.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    default:
        if (wartosc.typeId() == QMetaType::Double || wartosc.typeId() == QMetaType::Float)
            return TFormatLiczby().Formatuj(wartosc.toDouble(), formaty_.SeparatorDziesietny,
                                            formaty_.SeparatorTysiecy);
        if (wartosc.typeId() == QMetaType::QDate)
            return formaty_.Data ? formaty_.Data(wartosc.toDate()) : wartosc.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return wartosc.toString();
    }
}

void TModelSiatki::ustalKolejnosc() {
    kolejnosc_.clear();
    kolejnosc_.reserve(wiersze_.size() - size_t(usunietych_));
    for (size_t d = 0; d < wiersze_.size(); ++d)
        if (zZrodla_[d] != kUsuniety) kolejnosc_.push_back(int(d));
    wyswietlanyAktualny_ = false;
    kluczeSortu_.clear();
    if (sortKolumna_ < 0 || sortKolumna_ >= kolumny_.size()) return;
    if (!porownanie_) {
        porownanie_ = std::make_unique<QCollator>(QLocale(QLocale::Polish, QLocale::Poland));
        porownanie_->setCaseSensitivity(Qt::CaseInsensitive);
        // With numeric mode off "10" comes before "9", in number columns too, because the sort
        // compares formatted texts and not values.
        porownanie_->setNumericMode(false);
    }
    // Kept for the rows that change later (ZastapWiersze moves only them).
    kluczeSortu_.resize(wiersze_.size());
    // One key per row is made here and reused by the comparisons of the sort. Places of removed
    // rows stay without a key and must not reach przed, which reads keys unchecked.
    for (int d : kolejnosc_) kluczeSortu_[size_t(d)] = porownanie_->sortKey(tekst(size_t(d), sortKolumna_));
    std::sort(kolejnosc_.begin(), kolejnosc_.end(), [this](int a, int b) { return przed(a, b); });
}

void TModelSiatki::sort(int kolumna, Qt::SortOrder kierunek) { Sortuj(kolumna, kierunek == Qt::DescendingOrder); }

// A column out of range ends the sorting and returns the rows to data order. Persistent indexes
// follow their rows by data number: one on data row 5 moves to wherever row 5 is shown afterwards.
void TModelSiatki::Sortuj(int kolumna, bool malejaco) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList stare = persistentIndexList();
    std::vector<int> zrodla;
    zrodla.reserve(stare.size());
    for (const QModelIndex& i : stare) zrodla.push_back(kolejnosc_[i.row()]);

    sortKolumna_ = kolumna >= 0 && kolumna < kolumny_.size() ? kolumna : -1;
    sortMalejace_ = sortKolumna_ >= 0 && malejaco;
    ustalKolejnosc();

    aktualizujWyswietlane();
    QModelIndexList nowe;
    nowe.reserve(stare.size());
    for (qsizetype i = 0; i < stare.size(); ++i)
        nowe.append(index(wyswietlany_[size_t(zrodla[size_t(i)])], stare[i].column()));
    changePersistentIndexList(stare, nowe);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Gives the first matching row in display order, or -1 when the field is unknown or nothing
// matches.
int TModelSiatki::ZnajdzWiersz(const QString& pole, const QVariant& wartosc) const {
    const int p = IndeksPola(pole);
    if (p < 0) return -1;
    // Whole numbers each on one row compare as their keys do, with a whole number or a text.
    if (p == poleIndeksu_ && !indeksPowtorzenia_ && indeksNieCalkowitych_ == 0 &&
        (Calkowita(wartosc) || wartosc.typeId() == QMetaType::QString)) {
        const auto it = indeks_.constFind(kluczWartosci(wartosc));
        if (it == indeks_.cend()) return -1;
        aktualizujWyswietlane();
        return wyswietlany_[size_t(*it)];
    }
    // Outside the conditions above, keys and rowneWartosci could disagree or several rows could
    // match, so the rows are compared in turn from the top, reading one field of each.
    for (int w = 0; w < IleWierszy(); ++w)
        if (rowneWartosci(wartoscPola(size_t(kolejnosc_[w]), p), wartosc)) return w;
    return -1;
}

}  // namespace tavik
