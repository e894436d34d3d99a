#include "platform/widgets/TModelSiatki.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <numeric>

namespace tavik {

const QString TModelSiatki::ZnakZaznaczenia = QStringLiteral("✓");

namespace {

const QVariant kPusta;
const QString kPustyTekst;

QString jednaLinia(QString tekst) {
    for (QChar& c : tekst)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return tekst;
}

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

bool TModelSiatki::JestJeden(const QVariant& wartosc) {
    if (wartosc.isNull()) return false;
    if (JestLiczba(wartosc)) return wartosc.toDouble() == 1.0;
    if (wartosc.typeId() == QMetaType::Bool) return wartosc.toBool();
    return wartosc.toString().trimmed() == QLatin1String("1");
}

void TModelSiatki::UstawKolumny(const QList<TKolumnaSiatki>& kolumny) {
    beginResetModel();
    kolumny_ = kolumny;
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
    std::fill(gotowe_.begin(), gotowe_.end(), quint8(0));
    if (!kolejnosc_.empty()) emit dataChanged(index(0, 0), index(IleWierszy() - 1, columnCount() - 1));
}

void TModelSiatki::przypiszPola() {
    indeksyPol_.clear();
    for (int i = pola_.size() - 1; i >= 0; --i) {
        indeksyPol_.insert(pola_[i], i);
        indeksyPol_.insert(pola_[i].toUpper(), i);
    }
    poleKolumny_.assign(kolumny_.size(), -1);
    for (int k = 0; k < kolumny_.size(); ++k) poleKolumny_[k] = IndeksPola(kolumny_[k].Pole);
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
    if (zrodlo_) {
        wiersze_.assign(size_t(ile), QVariantList());
        zZrodla_.resize(size_t(ile));
        std::iota(zZrodla_.begin(), zZrodla_.end(), 0);
    } else {
        wiersze_ = std::move(dane.Wiersze);
        for (QVariantList& w : wiersze_)
            while (w.size() < pola_.size()) w.append(QVariant());
        zZrodla_.assign(wiersze_.size(), -1);
    }
    przypiszPola();
    ustalKolejnosc();
    if (ile > 0) endInsertRows();
}

void TModelSiatki::ZastapWiersze(const QString& poleKlucza, TDaneSiatki nowe, const QVariantList& usun) {
    const int klucz = IndeksPola(poleKlucza);
    if (klucz < 0) return;
    const size_t nk = kolumny_.size();
    const auto tekstKlucza = [](const QVariant& v) { return v.toString(); };

    // The rows that go, from the bottom of the display up, each as one removal.
    QSet<QString> doUsuniecia;
    for (const QVariant& v : usun)
        if (!v.isNull()) doUsuniecia.insert(tekstKlucza(v));
    if (!doUsuniecia.isEmpty()) {
        for (int w = IleWierszy() - 1; w >= 0; --w) {
            const int d = kolejnosc_[size_t(w)];
            if (!doUsuniecia.contains(tekstKlucza(wartoscPola(size_t(d), klucz)))) continue;
            beginRemoveRows(QModelIndex(), w, w);
            kolejnosc_.erase(kolejnosc_.begin() + w);
            wiersze_.erase(wiersze_.begin() + d);
            zZrodla_.erase(zZrodla_.begin() + d);
            teksty_.erase(teksty_.begin() + d);
            gotowe_.erase(gotowe_.begin() + ptrdiff_t(size_t(d) * nk), gotowe_.begin() + ptrdiff_t(size_t(d + 1) * nk));
            for (int& k : kolejnosc_)
                if (k > d) --k;
            endRemoveRows();
        }
    }
    if (nowe.IleWierszy() == 0) return;

    // Our fields in the new rows.
    std::vector<int> zrodlo(size_t(pola_.size()), -1);
    for (qsizetype i = 0; i < pola_.size(); ++i)
        for (qsizetype j = 0; j < nowe.Pola.size(); ++j)
            if (nowe.Pola[j].compare(pola_[i], Qt::CaseInsensitive) == 0) {
                zrodlo[size_t(i)] = int(j);
                break;
            }
    QHash<QString, int> gdzie;  // key -> row of the data
    for (size_t d = 0; d < wiersze_.size(); ++d) gdzie.insert(tekstKlucza(wartoscPola(d, klucz)), int(d));
    std::vector<int> wyswietlany(wiersze_.size());
    for (size_t w = 0; w < kolejnosc_.size(); ++w) wyswietlany[size_t(kolejnosc_[w])] = int(w);

    bool sortuj = false;
    QSet<QString> wziete;
    std::vector<QVariantList> dodane;
    for (int n = 0; n < nowe.IleWierszy(); ++n) {
        const QVariantList nowy = nowe.Wiersz(n);
        QVariantList wartosci;
        wartosci.reserve(pola_.size());
        for (int z : zrodlo) wartosci.append(z >= 0 && z < nowy.size() ? nowy[z] : QVariant());
        const QString k = tekstKlucza(wartosci[klucz]);
        if (wziete.contains(k)) continue;
        wziete.insert(k);
        const auto it = gdzie.constFind(k);
        if (it == gdzie.cend()) {
            dodane.push_back(std::move(wartosci));
            continue;
        }
        const size_t d = size_t(it.value());
        const int w = wyswietlany[d];
        const QString przed = sortKolumna_ >= 0 ? Tekst(w, sortKolumna_) : QString();
        wiersze_[d] = std::move(wartosci);
        zZrodla_[d] = -1;
        std::fill(gotowe_.begin() + ptrdiff_t(d * nk), gotowe_.begin() + ptrdiff_t((d + 1) * nk), quint8(0));
        if (sortKolumna_ >= 0 && Tekst(w, sortKolumna_) != przed) sortuj = true;
        if (nk > 0) emit dataChanged(index(w, 0), index(w, int(nk) - 1));
    }
    if (!dodane.empty()) {
        const int od = IleWierszy();
        beginInsertRows(QModelIndex(), od, od + int(dodane.size()) - 1);
        for (QVariantList& w : dodane) {
            wiersze_.push_back(std::move(w));
            zZrodla_.push_back(-1);
            kolejnosc_.push_back(int(wiersze_.size()) - 1);
        }
        teksty_.resize(wiersze_.size());
        gotowe_.resize(wiersze_.size() * nk, 0);
        endInsertRows();
        if (sortKolumna_ >= 0) sortuj = true;
    }
    if (sortuj) Sortuj(sortKolumna_, sortMalejace_);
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
    const size_t d = static_cast<size_t>(kolejnosc_[wiersz]);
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
    kolejnosc_.resize(wiersze_.size());
    std::iota(kolejnosc_.begin(), kolejnosc_.end(), 0);
    if (sortKolumna_ < 0 || sortKolumna_ >= kolumny_.size() || kolejnosc_.size() < 2) return;
    QCollator porownanie{QLocale(QLocale::Polish, QLocale::Poland)};
    porownanie.setCaseSensitivity(Qt::CaseInsensitive);
    porownanie.setNumericMode(false);
    // Texts are read through the identity order, so row i of the data is displayed row i here.
    std::vector<QCollatorSortKey> klucze;
    klucze.reserve(kolejnosc_.size());
    for (int i = 0; i < IleWierszy(); ++i) klucze.push_back(porownanie.sortKey(Tekst(i, sortKolumna_)));
    const bool malejaco = sortMalejace_;
    std::stable_sort(kolejnosc_.begin(), kolejnosc_.end(), [&](int a, int b) {
        const int wynik = klucze[a].compare(klucze[b]);
        return malejaco ? wynik > 0 : wynik < 0;
    });
}

void TModelSiatki::sort(int kolumna, Qt::SortOrder kierunek) { Sortuj(kolumna, kierunek == Qt::DescendingOrder); }

void TModelSiatki::Sortuj(int kolumna, bool malejaco) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList stare = persistentIndexList();
    std::vector<int> zrodla;
    zrodla.reserve(stare.size());
    for (const QModelIndex& i : stare) zrodla.push_back(kolejnosc_[i.row()]);

    sortKolumna_ = kolumna >= 0 && kolumna < kolumny_.size() ? kolumna : -1;
    sortMalejace_ = sortKolumna_ >= 0 && malejaco;
    ustalKolejnosc();

    std::vector<int> gdzie(kolejnosc_.size());
    for (size_t w = 0; w < kolejnosc_.size(); ++w) gdzie[kolejnosc_[w]] = static_cast<int>(w);
    QModelIndexList nowe;
    nowe.reserve(stare.size());
    for (qsizetype i = 0; i < stare.size(); ++i) nowe.append(index(gdzie[zrodla[i]], stare[i].column()));
    changePersistentIndexList(stare, nowe);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TModelSiatki::ZnajdzWiersz(const QString& pole, const QVariant& wartosc) const {
    const int p = IndeksPola(pole);
    if (p < 0) return -1;
    for (int w = 0; w < IleWierszy(); ++w)
        if (rowneWartosci(wartoscPola(size_t(kolejnosc_[w]), p), wartosc)) return w;
    return -1;
}

}  // namespace tavik
