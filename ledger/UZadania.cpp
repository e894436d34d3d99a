/*
 * Holds a checklist in memory and writes it back as a whole. Loading fills the list from the row's
 * stored tasks or, if there are none, from the month before; editing changes the memory copy and
 * sets the modified flag; saving replaces the stored rows. Tasks are addressed by position, which
 * additions, moves and removals can shift, so callers should go on with the position returned.
 */
#include "ledger/UZadania.h"

#include "platform/fb/fb.h"
#include "platform/fb/write_guard.h"
#include "platform/text/TekstKolumny.h"

#include <algorithm>

namespace tavik {

TZadania::TZadania(fb::Database& baza, int idDane, const QString& uzytkownik)
    : baza_(baza), idDane_(idDane), uzytkownik_(PrzygotujTekst(uzytkownik, DlugoscZmienil, false).Tekst) {}

// Appends to lista_, so the caller clears it first. Fields are read by position: both queries must
// return the same seven columns in the same order. A copied task draws a new id from the
// generator, but its IdDane stays that of the source row until Zapisz.
void TZadania::wczytaj(int idDane, bool kopia) {
    fb::Query q(baza_,
                kopia ? QStringLiteral("select gen_id(P7341_ZLD_LISTA_GEN, 1) AS ID, ID_DANE, NAZWA, 0 as \"CHECK\", "
                                       "ZMIENIL, DATA_ZMIANY, \"SORT\" from P7341_ZLD_LISTA l where l.id_dane =  "
                                       ":IdDane order by \"SORT\" ")
                      : QStringLiteral("select ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, \"SORT\" "
                                       "from P7341_ZLD_LISTA l where l.id_dane =  :IdDane order by \"SORT\" "));
    for (const fb::Query& w : q.run({{"IdDane", idDane}})) {
        TZadanie z;
        z.Id = int(w.field(0).toInt());
        z.IdDane = int(w.field(1).toInt());
        z.Nazwa = w.field(2).toString();
        z.Check = int(w.field(3).toInt());
        z.Zmienil = w.field(4).toString();
        z.DataZmiany = w.field(5).toDateTime();
        z.Sort = int(w.field(6).toInt());
        lista_.push_back(z);
    }
}

void TZadania::Wczytaj() {
    lista_.clear();
    zmodyfikowana_ = false;
    skopiowana_ = false;
    wczytaj(idDane_, false);
    // A save writes the same time and author into every task.
    dataZmiany_ = lista_.empty() ? QDateTime() : lista_.front().DataZmiany;
    zmienil_ = lista_.empty() ? QString() : lista_.front().Zmienil;
    if (!lista_.empty()) return;

    const std::optional<fb::Row> wiersz = fb::first(
        baza_, QStringLiteral("select IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC from P7341_ZLD_DANE  where ID =  :ID "),
        {{"ID", idDane_}});
    if (!wiersz) return;
    const fb::Value idFirmy = wiersz->field(0), idUdzialowca = wiersz->field(1);
    int rok = int(wiersz->field(2).toInt());
    int miesiac = int(wiersz->field(3).toInt());
    // Month 1 of 2024 becomes month 12 of 2023; month 3 becomes month 2 of the same year.
    if (miesiac == 1) {
        miesiac = 12;
        --rok;
    } else {
        --miesiac;
    }
    // No previous month row counts as row 0, which has no tasks.
    const int idPoprzedniego =
        int(fb::scalar(baza_,
                       QStringLiteral("select ID from P7341_ZLD_DANE where IDFIRMY = :IDFIRMY and IDUDZIALOWCA = "
                                      ":IDUDZIALOWCA and ROK = :ROK and MIESIAC = :MIESIAC "),
                       {{"IDFIRMY", idFirmy}, {"IDUDZIALOWCA", idUdzialowca}, {"ROK", rok}, {"MIESIAC", miesiac}})
                .toInt());
    // The list's save time and author were set from the empty list above and stay empty, since the
    // copied tasks have not been saved for this row.
    wczytaj(idPoprzedniego, true);
    skopiowana_ = !lista_.empty();
}

void TZadania::uporzadkuj() {
    std::stable_sort(lista_.begin(), lista_.end(), [](const TZadanie& a, const TZadanie& b) { return a.Sort < b.Sort; });
}

int TZadania::Dodaj(const QString& nazwa) {
    TZadanie z;
    // Fetched before the list is touched: if this throws, the list and the modified flag are
    // unchanged.
    z.Id = int(fb::scalar(baza_, QStringLiteral("select gen_id(P7341_ZLD_LISTA_GEN, 1) AS GID from rdb$database")).toInt());
    z.IdDane = idDane_;
    z.Nazwa = nazwa;
    z.Check = 0;
    z.Zmienil = uzytkownik_;
    z.DataZmiany = QDateTime::currentDateTime();
    // Counted before the task is added: with three tasks it gets 4. The position is looked up by
    // id afterwards because the sort decides it.
    z.Sort = Liczba() + 1;
    lista_.push_back(z);
    uporzadkuj();
    zmodyfikowana_ = true;
    for (int i = 0; i < Liczba(); ++i)
        if (lista_[i].Id == z.Id) return i;
    return Liczba() - 1;
}

void TZadania::ZmienNazwe(int pozycja, const QString& nazwa) {
    if (!poprawna(pozycja)) return;
    lista_[pozycja].Nazwa = nazwa;
    zmodyfikowana_ = true;
}

void TZadania::Zaznacz(int pozycja, bool wykonane) {
    if (!poprawna(pozycja)) return;
    lista_[pozycja].Check = wykonane ? 1 : 0;
    zmodyfikowana_ = true;
}

int TZadania::PrzesunWGore(int pozycja) {
    if (!poprawna(pozycja) || pozycja == 0 || lista_[pozycja].Sort < 2) return pozycja;
    // Swapping the numbers and then the tasks keeps the list in order without a new sort: A with 2
    // and B with 3 become B with 2 and A with 3.
    std::swap(lista_[pozycja].Sort, lista_[pozycja - 1].Sort);
    std::swap(lista_[pozycja], lista_[pozycja - 1]);
    zmodyfikowana_ = true;
    return pozycja - 1;
}

int TZadania::PrzesunWDol(int pozycja) {
    if (!poprawna(pozycja) || pozycja + 1 >= Liczba() || lista_[pozycja].Sort + 1 > Liczba()) return pozycja;
    std::swap(lista_[pozycja].Sort, lista_[pozycja + 1].Sort);
    std::swap(lista_[pozycja], lista_[pozycja + 1]);
    zmodyfikowana_ = true;
    return pozycja + 1;
}

int TZadania::Usun(int pozycja) {
    if (!poprawna(pozycja)) return -1;
    // Must be worked out before the erase shortens the list. Of four tasks, removing position 3
    // returns 2, removing position 1 returns 1.
    const bool ostatnie = pozycja == Liczba() - 1;
    lista_.erase(lista_.begin() + pozycja);
    for (int i = 0; i < Liczba(); ++i) lista_[i].Sort = i + 1;
    zmodyfikowana_ = true;
    if (lista_.empty()) return -1;
    // The one above took the last place; otherwise the one below moved into this one.
    return ostatnie ? pozycja - 1 : pozycja;
}

// The stored list stays until Zapisz, which then deletes its rows and inserts none.
void TZadania::Wyczysc() {
    lista_.clear();
    zmodyfikowana_ = true;
}

bool TZadania::Zapisz() {
    // Taken once so that the saved rows share one time; Wczytaj relies on this when it reads the
    // first task alone.
    const QDateTime teraz = QDateTime::currentDateTime();
    bladZapisu_.clear();
    try {
        fb::WriteGuard zapis(baza_);
        // Must come before the inserts, as it would remove the new rows too.
        fb::exec(baza_, QStringLiteral("delete from P7341_ZLD_LISTA where id_dane =  :IdDane "), {{"IdDane", idDane_}});
        fb::Query wstaw(baza_, QStringLiteral("insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, "
                                              "DATA_ZMIANY, \"SORT\") values (:ID, :ID_DANE, :NAZWA, :CHECK, :ZMIENIL, "
                                              ":DATA_ZMIANY, :SORT) "));
        for (int i = 0; i < Liczba(); ++i) {
            const TZadanie& z = lista_[i];
            // The row id and the number come from idDane_ and the position, not from the task:
            // copied tasks still carry the previous month's row.
            wstaw.exec({{"ID", z.Id},
                        {"ID_DANE", idDane_},
                        {"NAZWA", z.Nazwa},
                        {"CHECK", z.Check},
                        {"ZMIENIL", uzytkownik_},
                        {"DATA_ZMIANY", teraz},
                        {"SORT", i + 1}});
        }
        zapis.commit();
    } catch (const fb::Error& e) {
        // The guard has rolled back the delete and whatever was inserted before the failure.
        bladZapisu_ = e.message();
        return false;
    }
    // Done after the commit, so a failed save leaves the tasks and the modified flag as they were.
    for (int i = 0; i < Liczba(); ++i) {
        TZadanie& z = lista_[i];
        z.IdDane = idDane_;
        z.Zmienil = uzytkownik_;
        z.DataZmiany = teraz;
        z.Sort = i + 1;
    }
    dataZmiany_ = teraz;
    zmienil_ = uzytkownik_;
    zmodyfikowana_ = false;
    return true;
}

}  // namespace tavik
