// edycja_zrzuty DEMO_DIR OUT_DIR
// Opens the monthly record editor (with the board's designed columns, then with every field) and
// the task checklist on a row of a demo host installation made by brevik-demo, and saves the
// windows as PNG files in OUT_DIR. The demo's roster and previous month are filled first when the
// installation has none yet. Writes remarks and tasks into the demo row it shows.
#include "tests/ui/ZrzutyDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "hostapi/Q7Runtime.h"
#include "ui/UDaneEdycji.h"
#include "ui/UFrmEdycja.h"
#include "ledger/UInfoFirmy.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "ui/uFrmListaZadan.h"
#include "db/uPolaczenie.h"

#include <QTableView>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>

using namespace tavik;

namespace {

// Fields of the board's columns shown by design, in band order.
const QStringList KolumnyProjektu = {
    "NRFIRMY", "NazwaSkrocona", "Udzialowiec", "RODZAJ_FK", "ZUS_CZY_PRAC", "ZUS_CZY_PR", "ZUS_DATA_PR", "EMAIL",
    "UWAGI", "UWAGI_F", "DOK_DOSTARCZONE", "DOK_DATA_DOST", "DOK_DATA_ZAKS", "DOK_ILOSC_DOK", "DOK_ILOSC_POZ",
    "PODATEK_OKRES", "PODATEK_STALY", "PODATEK_PIT5", "PODATEK_PIT5_ZAP", "PODATEK_PIT5L", "PODATEK_PIT5L_ZAP",
    "PODATEK_PIT28", "PODATEK_PIT28_ZAP", "PODATEK_DATA_MAILA", "PODATEK_UWAGI", "CIT_OKRES", "PODATEK_CIT",
    "PODATEK_CIT_ZAP", "PODATEK_DATA_MAILA", "VAT_OKRES", "VAT_KOR_DEKL", "VAT_7", "VAT_7_DATA_DEKL", "VAT_7_UPO",
    "VAT_7_DATA_UPO", "VAT_7_ZWROT", "VAT_7_PRZEN", "VAT_9M", "VAT_9M_UPO", "VAT_9M_UPO_DATA", "VAT_UE_WYG",
    "VAT_UE_UPO", "VAT_UE_DATA_UPO", "JPK_WYGENEROWANO", "JPK_DATA_WYSLANIA", "VAT_7_ZAP", "VAT_DATA_MAILA",
    "VAT_UWAGI", "JPK_UWAGI", "WYN_STATUS", "WYN_WYSLANE", "WYN_DATA_WYS", "WYN_UWAGI", "ZUS_STAN",
    "ZUS_CZY_WAKACJE_SKLADKOWE", "ZUS_SUMA", "ZUS_WYROWNANIE", "ZUS_SUMA_BP", "ZUS_PRACOWNICY", "ZUS_DATA_MAILA",
    "ZUS_UWAGI", "ZUS_SUMA_ZAP", "PODATEK_PIT4R", "PODATEK_PIT4R_ZAP", "PODATEK_DATA_MAILA", "ROK", "MIESIAC"};
// Passed together with KolumnyProjektu to TWidocznoscTablicy::Zbuduj for the editor. The strings
// are matched as data, so they have to stay spelled as the board spells its bands.
const QStringList PasmaProjektu = {"FIRMA", "DOKUMENTY", "PIT FIRMOWY", "CIT", "JPK VAT",
                                   "WYNAGRODZENIA", "ZUS", "PIT PRACOWNICY", "INFO"};

}  // namespace

// Picks one board row, writes sample values into it, then builds each window in its own block, so
// that the editor is destroyed before the checklist's tasks are replaced. Both writes are
// committed before the window that shows them is created.
int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    // A non-zero result ends the run at once and becomes the exit code.
    if (const int blad = zrzuty::Przygotuj(argc, argv, "edycja_zrzuty", d, out)) return blad;
    TPolaczenie& polaczenie = d.polaczenie;
    const QString& folder = d.folder;
    const TPodsumowanieDemo& roster = d.roster;
    TRaport raport;
    TParametry parametry(polaczenie.BazaGlowna);
    TInfoFirmy info(polaczenie, raport, parametry);
    const QDate poprzedni = QDate::currentDate().addMonths(-1);
    // Year and month fall back separately when the roster holds zero. With both zero, a run in
    // January 2026 takes 2025 and 12, because addMonths(-1) also moves the year.
    info.Rok = roster.Rok ? roster.Rok : poprzedni.year();
    info.Miesiac = roster.Miesiac ? roster.Miesiac : poprzedni.month();
    info.OtworzTablice();
    const TZbiorWierszy& tablica = info.Tablica();
    // A partner of a partnership shows the most: taxes of his own, ZUS and payroll.
    int wybrany = -1;
    // The condition on wybrany ends the loop at the first match. A name made only of spaces counts
    // as empty.
    for (int i = 0; i < tablica.Wiersze.size() && wybrany < 0; ++i)
        if (!tablica.Wartosc(i, "Udzialowiec").toString().trimmed().isEmpty()) wybrany = i;
    // Without a partner the first row serves; wybrany stays -1 only when the board has no rows.
    if (wybrany < 0 && !tablica.Wiersze.isEmpty()) wybrany = 0;
    if (wybrany < 0) {
        out << "Tablica miesiąca jest pusta" << Qt::endl;
        return 1;
    }
    const int id = int(tablica.Wartosc(wybrany, "ID").toInt());
    out << "Wiersz " << id << ": " << tablica.Wartosc(wybrany, "NazwaPelna").toString() << " - "
        << tablica.Wartosc(wybrany, "Udzialowiec").toString() << Qt::endl;

    // Parameter D is the fifth day of the month after the board's: for November 2026, 2026-12-01
    // plus four days gives 2026-12-05, and December runs on into January.
    fb::exec(polaczenie.BazaGlowna,
             "update P7341_ZLD_DANE set UWAGI = :U, WYN_UWAGI = :W, ZUS_UWAGI = :Z, DOK_DOSTARCZONE = 4, "
             "DOK_DATA_DOST = :D, WYN_STATUS = 2, KP_CZAS = 3.5, FK_CZAS = 12.25 where ID = :ID",
             {{"U", "Klient prosi o kontakt telefoniczny po 15:00."},
              {"W", "Lista płac zatwierdzona przez klienta."},
              {"Z", "Wakacje składkowe w grudniu."},
              {"D", QDate(info.Rok, info.Miesiac, 1).addMonths(1).addDays(4)},
              {"ID", id}});
    // Keeps the sample values in the demo database while the connection's transaction context
    // stays open for the statements below.
    polaczenie.BazaGlowna.commitRetaining();

    // The &= below does not short-circuit, so after one failed save the remaining pictures are
    // still attempted.
    bool ok = true;
    {
        TFrmEdycja edytor(polaczenie, parametry, TWidocznoscTablicy::Zbuduj(KolumnyProjektu, PasmaProjektu), id);
        edytor.show();
        ok &= zrzuty::Zapisz(edytor, folder + "/edycja-filtrowane.png", out);
        // The button is found by its exact caption, so a changed caption in the editor has to be
        // changed here too.
        for (QPushButton* b : edytor.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Pokaż wszystkie pola edycyjne")) b->click();
        ok &= zrzuty::Zapisz(edytor, folder + "/edycja-wszystkie.png", out);
    }

    // Clears the row's tasks first, so that a repeated run shows these six again instead of adding
    // six more.
    fb::exec(polaczenie.BazaGlowna, "delete from P7341_ZLD_LISTA where ID_DANE = :ID", {{"ID", id}});
    const QStringList zadania = {"Zaksięgować faktury zakupowe", "Uzgodnić wyciągi bankowe",
                                 "Wysłać JPK_V7M", "Naliczyć listę płac", "Wysłać DRA do ZUS",
                                 "Przekazać klientowi kwoty podatków"};
    // The first three tasks are ticked and SORT counts from 1: i = 2 gives CHECK 1 and SORT 3, i =
    // 3 gives CHECK 0 and SORT 4. CHECK is a reserved word in Firebird, hence the quotes.
    for (int i = 0; i < zadania.size(); ++i)
        fb::exec(polaczenie.BazaGlowna,
                 "insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, \"SORT\") values "
                 "(gen_id(P7341_ZLD_LISTA_GEN, 1), :ID, :N, :C, :Z, current_timestamp, :S)",
                 {{"ID", id}, {"N", zadania[i]}, {"C", i < 3 ? 1 : 0}, {"Z", polaczenie.NazwaUzytkownika}, {"S", i + 1}});
    polaczenie.BazaGlowna.commitRetaining();
    {
        QString naglowek = tablica.Wartosc(wybrany, "NazwaSkrocona").toString();
        const QString udzialowiec = tablica.Wartosc(wybrany, "Udzialowiec").toString();
        // The partner is added only when there is one, so a company without partners gets no
        // trailing dash.
        if (!udzialowiec.trimmed().isEmpty()) naglowek += " - " + udzialowiec;
        TListaZadan lista(polaczenie.BazaGlowna, id, naglowek, polaczenie.NazwaUzytkownika);
        lista.show();
        // Rows count from zero, so this selects the fourth.
        if (auto* siatka = lista.findChild<QTableView*>()) siatka->selectRow(3);
        ok &= zrzuty::Zapisz(lista, folder + "/lista-zadan.png", out);
    }
    return ok ? 0 : 1;
}
