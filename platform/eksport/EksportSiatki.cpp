/*
 * Turns a grid into an in-memory sheet and hands it to the XLSX writer. The displayed column
 * indices are taken from the grid once, and the captions, the bands and each row are built by
 * walking that same list, so position i of a row belongs to position i of the sheet's columns.
 * Each cell gets the variant type that later decides whether it is written as a number, a date or
 * text.
 */
#include "platform/eksport/EksportSiatki.h"

#include "platform/widgets/TSiatka.h"

namespace tavik {

namespace {

// Only number columns carry a format. A number in a text column is left to the writer's own
// choice: 12 gets "0", 12.5 gets none.
QString formatArkusza(const TModelSiatki& model, int k) {
    const TKolumnaSiatki& kol = model.Kolumna(k);
    if (kol.Edytor != TRodzajEdytora::Liczba) return QString();
    return model.FormatKolumny(k).FormatArkusza();
}

QVariant wartoscArkusza(const TModelSiatki& model, int w, int k) {
    const TKolumnaSiatki& kol = model.Kolumna(k);
    const QVariant& v = model.Wartosc(w, k);
    switch (kol.Edytor) {
    case TRodzajEdytora::PoleWyboru:
    case TRodzajEdytora::ListaObrazkow:
        return model.Tekst(w, k);
    // Text that parses is written as a number, "12.5" as 12.5; text that does not, such as "abc",
    // stays text instead of turning into 0.
    case TRodzajEdytora::Liczba: {
        if (v.isNull() || TModelSiatki::JestLiczba(v)) return v;
        bool ok = false;
        const double liczba = v.toDouble(&ok);
        return ok ? QVariant(liczba) : QVariant(v.toString());
    }
    case TRodzajEdytora::Data:
        // The time is dropped so that the writer picks its date-only format.
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        return v.typeId() == QMetaType::QDate ? v : QVariant(model.Tekst(w, k));
    case TRodzajEdytora::DataCzas:
        if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
        return v.typeId() == QMetaType::QDateTime ? v : QVariant(model.Tekst(w, k));
    case TRodzajEdytora::Memo:
        return v.isNull() ? QVariant() : QVariant(v.toString());
    case TRodzajEdytora::Tekst:
    default:
        if (v.isNull() || TModelSiatki::JestLiczba(v) || v.typeId() == QMetaType::QDate ||
            v.typeId() == QMetaType::QDateTime)
            return v;
        return model.Tekst(w, k);
    }
}

}  // namespace

TArkusz ArkuszZSiatki(const TSiatka& siatka) {
    const TModelSiatki& model = siatka.Model();
    const TDefinicjaSiatki& def = siatka.Definicja();
    const TUkladSiatki& uklad = siatka.Uklad();
    const std::vector<int> kolumny = siatka.KolumnyWyswietlane();

    TArkusz arkusz;
    for (int i = 0; i < static_cast<int>(kolumny.size()); ++i) {
        const int k = kolumny[i];
        arkusz.Kolumny.append({def.Kolumny[k].Naglowek, uklad.Szerokosc(k), formatArkusza(model, k)});
        const TPasmoSiatki& pasmo = def.Pasma[uklad.PasmoKolumny(k)];
        // The sheet can only freeze a block from the left edge, so the last pinned position
        // counts: pinned columns at 0 and 2 give 3, and column 1 is frozen with them.
        if (pasmo.Przypiete && !def.Kolumny[k].Przewijana) arkusz.PrzypieteKolumny = i + 1;
        // Only neighbours are joined. Columns in bands A, A, B, A give the ranges 0-1, 2-2 and
        // 3-3, so band A is captioned twice.
        if (!arkusz.Pasma.isEmpty() && i > 0 && uklad.PasmoKolumny(kolumny[i - 1]) == uklad.PasmoKolumny(k))
            arkusz.Pasma.last().Ostatnia = i;
        else
            arkusz.Pasma.append({pasmo.Naglowek, i, i});
    }
    arkusz.Wiersze.reserve(model.IleWierszy());
    const TFunkcjaStylu& styl = siatka.Styl();
    for (int w = 0; w < model.IleWierszy(); ++w) {
        QVariantList wiersz;
        wiersz.reserve(static_cast<qsizetype>(kolumny.size()));
        const TModelSiatki::TWiersz pola(model, w);
        for (int k : kolumny) {
            // A cell the grid paints over (it does not apply to the row) shows nothing: empty.
            if (styl && styl(pola, model.Kolumna(k), false).Wypelnienie) wiersz.append(QVariant());
            else wiersz.append(wartoscArkusza(model, w, k));
        }
        arkusz.Wiersze.push_back(std::move(wiersz));
    }
    return arkusz;
}

void EksportujSiatke(const TSiatka& siatka, const QString& plik) { ZapiszXlsx(ArkuszZSiatki(siatka), plik); }

}  // namespace tavik
