// raporty_zrzuty DEMO_DIR OUT_DIR
// Opens the annual report, the document status chart, the sent-mail register with its purge
// window and the preview in its three modes on a demo host installation made by brevik-demo, and
// saves them as PNG files in OUT_DIR, at the design size and on a 1366x768 screen. The demo's
// roster is filled first when the installation has none yet; the months of the year before the
// demo's month are refreshed for the company shown in the report, so that it has a year to show.
// The register shows sample messages written for it and rolled back afterwards; nothing else is
// written.
#include "tests/ui/ZrzutyDemo.h"
#include "tests/wspolne/WpisLogu.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UWyslaneMaile.h"
#include "platform/fb/fb.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UWykres_kolowy.h"
#include "ui/uGeometriaOkna.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tavik;

namespace {

// The window's picture with its menu drawn open where the window opens it: `miejsce` relative
// to the button (the offscreen screen itself may have no room there).
QPixmap zMenu(QWidget& okno, const QString& przycisk) {
    for (QPushButton* b : okno.findChildren<QPushButton*>())
        if (b->text() == przycisk) b->click();
    QApplication::processEvents();
    QPixmap obraz = okno.grab();
    if (QWidget* menu = QApplication::activePopupWidget()) {
        QPainter malarz(&obraz);
        malarz.drawPixmap(okno.mapFromGlobal(menu->pos()), menu->grab());
        menu->hide();
    }
    return obraz;
}

// A small office logo for the preview.
QString logo(const QTemporaryDir& katalog) {
    QImage obraz(120, 48, QImage::Format_RGB32);
    obraz.fill(QColor(0x1c, 0x4a, 0x72));
    QPainter p(&obraz);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(obraz.rect(), Qt::AlignCenter, QStringLiteral("BIURO"));
    p.end();
    const QString plik = katalog.filePath(QStringLiteral("logo.png"));
    obraz.save(plik);
    return plik;
}

const QString Tresc = QStringLiteral(
    "<html><body><img style=\"float: left; margin: 10px;\" src=\"cid:logo_small\"/>"
    "<p>Szanowni Państwo,</p><p>uprzejmie informujemy, że składki ZUS za listopad 2026 wynoszą:</p>"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr><th>Składka</th><th>Kwota</th></tr>"
    "<tr><td>Społeczne</td><td>1 485,32</td></tr><tr><td>Zdrowotna</td><td>419,46</td></tr>"
    "<tr><td><b>Razem</b></td><td><b>1904,78</b></td></tr></table>"
    "<p>Termin płatności: 2026-12-15.</p><p>Z poważaniem<br>Biuro Rachunkowe</p></body></html>");

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "raporty_zrzuty", d, out)) return blad;
    TPolaczenie& polaczenie = d.polaczenie;
    const QString& folder = d.folder;
    const int rok = d.Rok(), miesiac = d.Miesiac();
    TRaport raport;
    TParametry parametry(polaczenie.BazaGlowna);
    TInfoFirmy info(polaczenie, raport, parametry);
    bool ok = true;

    // A row of the user's board of the demo's month with the most caretakers (a shareholder's where
    // there are ties).
    fb::Query q(polaczenie.BazaGlowna);
    q.prepare(QStringLiteral(
        "select first 1 f.IDFIRMY, f.IDUDZIALOWCA, a.SHORTNAME, trim(coalesce(u.NAZWISKO, '') || ' ' || "
        "coalesce(u.IMIE_PIERWSZE, '')) from P7341_ZLD_FIRMY f join AD_FIRMS a on a.ID = f.IDFIRMY "
        "left join Q7_UDZIALOWCY u on u.ID = f.IDUDZIALOWCA "
        "where f.ROK = :R and exists (select 1 from P7341_ZLD_UZYTKOWNICY x where x.ID_ZLD_FIRMY = f.ID and "
        "x.ID_UZYTKOWNIKA = :U) and exists (select 1 from P7341_ZLD_DANE d where d.ROK = f.ROK and d.MIESIAC = :M and "
        "d.IDFIRMY = f.IDFIRMY and d.IDUDZIALOWCA = f.IDUDZIALOWCA) order by (select count(*) from P7341_ZLD_UZYTKOWNICY y where y.ID_ZLD_FIRMY = f.ID) "
        "desc, f.IDUDZIALOWCA desc, f.ID"));
    q.bind(QStringLiteral("R"), rok);
    q.bind(QStringLiteral("U"), polaczenie.IdUzytkownika);
    q.bind(QStringLiteral("M"), miesiac);
    q.execute();
    if (!q.next()) {
        out << "Brak firm użytkownika w roku " << rok << Qt::endl;
        return 1;
    }
    const int idFirmy = int(q.field(0).toInt()), idUdzialowca = int(q.field(1).toInt());
    const QString nazwa = q.field(2).toString() + QLatin1Char(' ') + q.field(3).toString();
    q.close();
    {
        // The refresh's notices go to the terminal, not into message boxes nobody can close.
        TPytaniaZastepcze pytania;
        for (int m = 1; m < miesiac; ++m) {
            info.Rok = rok;
            info.Miesiac = m;
            info.AktualizujZaznaczone({{idFirmy, idUdzialowca}});
        }
        for (const QString& k : pytania.skrypt.komunikaty()) out << k << Qt::endl;
    }

    for (const auto& [opis, ekran] : {std::pair{QStringLiteral("projekt"), QRect(0, 0, 1920, 1200)},
                                      std::pair{QStringLiteral("1366x768"), QRect(0, 0, 1366, 768)}}) {
        const TEkranyZastepcze ekrany({ekran});
        {
            // Not closed: the close would store its layout and geometry into the demo.
            TFrmRaportRoczny okno(polaczenie, parametry, info, rok, idFirmy, idUdzialowca, nazwa);
            okno.Przygotuj();
            okno.show();
            out << "Raport roczny: " << okno.Siatka()->IleWierszy() << " wierszy" << Qt::endl;
            ok &= zrzuty::Zapisz(okno, folder + "/raport-roczny-" + opis + ".png", out);
            // The bands further right.
            QScrollBar* pasek = okno.Siatka()->WidokPrzewijany()->horizontalScrollBar();
            for (int krok = 1; krok <= 3; ++krok) {
                pasek->setValue(pasek->maximum() * krok / 3);
                ok &= zrzuty::Zapisz(okno, folder + QStringLiteral("/raport-roczny-%1-").arg(krok) + opis + ".png", out);
            }
            pasek->setValue(0);
            ok &= zrzuty::Zapisz(zMenu(okno, QStringLiteral("Operacje")),
                                 folder + "/raport-roczny-operacje-" + opis + ".png", out);
        }
        {
            TWykres_kolowy okno(polaczenie, parametry, miesiac, rok);
            okno.Przygotuj();
            okno.show();
            ok &= zrzuty::Zapisz(okno, folder + "/wykres-kolowy-" + opis + ".png", out);
        }
    }

    {
        // The demo's month with sample document states, in the working transaction only.
        const TEkranyZastepcze ekrany({QRect(0, 0, 1366, 768)});
        fb::exec(polaczenie.BazaGlowna,
                 QStringLiteral("update P7341_ZLD_DANE set DOK_DOSTARCZONE = mod(ID, 6) where ROK = :R and MIESIAC = :M"),
                 {{"R", rok}, {"M", miesiac}});
        TWykres_kolowy okno(polaczenie, parametry, miesiac, rok);
        okno.Przygotuj();
        okno.show();
        ok &= zrzuty::Zapisz(okno, folder + "/wykres-kolowy-przyklad.png", out);
        // After a click on "Zaksięgowane": its companies beside the chart.
        if (auto* widok = okno.findChild<QChartView*>())
            if (!widok->chart()->series().isEmpty()) emit widok->chart()->legend()->markers()[4]->clicked();
        ok &= zrzuty::Zapisz(okno, folder + "/wykres-kolowy-firmy.png", out);
        polaczenie.BazaGlowna.rollbackRetaining();
    }

    // Sample messages in the working transaction only: the register reads them there.
    const QString zalacznik1 = QStringLiteral("/home/biuro/Dokumenty/Zestawienie ZUS 11-2026.pdf");
    const QString zalacznik2 = QStringLiteral("/home/biuro/Dokumenty/Deklaracja DRA.xml");
    const struct {
        const char* firma;
        const char* udzialowiec;
        int typ;
        const char* temat;
        int dzien;
    } wpisy[] = {
        {"Pracownia Projektowa Michał Pawłowski", "", 1, "Informacja o składkach ZUS za listopad 2026", 10},
        {"Handel Hurtowy Zbigniew Kowalczyk sp.j.", "Zbigniew Kowalczyk", 2, "Zaliczka na podatek dochodowy", 12},
        {"Zakład Usług Remontowych Gęś i Syn", "", 3, "Podatek VAT za listopad 2026", 14},
        {"Kancelaria Doradcza Żaneta Ślusarczyk", "", 0, "Zmiana godzin pracy biura w grudniu", 18},
    };
    for (const auto& w : wpisy) {
        testy::WpisLogu wpis = testy::WpisLogu::Z(QDateTime(QDate(2026, 12, w.dzien), QTime(9, 41)));
        wpis.firma = QString::fromUtf8(w.firma);
        wpis.udzialowiec = QString::fromUtf8(w.udzialowiec);
        wpis.typ = w.typ;
        wpis.temat = QString::fromUtf8(w.temat);
        wpis.uzytkownik = polaczenie.NazwaUzytkownika;
        wpis.adres = QStringLiteral("biuro@klient-%1.pl").arg(w.dzien);
        wpis.tresc = Tresc;
        if (w.typ == 1) wpis.zalaczniki = {zalacznik1, zalacznik2};
        testy::wstawLog(polaczenie.BazaGlowna, wpis, false);
    }
    QTemporaryDir katalog;
    const QString plikLogo = logo(katalog);
    for (const auto& [opis, ekran] : {std::pair{QStringLiteral("projekt"), QRect(0, 0, 1920, 1200)},
                                      std::pair{QStringLiteral("1366x768"), QRect(0, 0, 1366, 768)}}) {
        const TEkranyZastepcze ekrany({ekran});
        TFrnLog rejestr(polaczenie, parametry);
        rejestr.Otworz();
        rejestr.show();
        ok &= zrzuty::Zapisz(rejestr, folder + "/wyslane-maile-" + opis + ".png", out);
        TWyslaneMaile log(polaczenie, parametry);
        {
            TFrmusuwanieLoga usuwanie(polaczenie, log, &rejestr);
            usuwanie.show();
            ok &= zrzuty::Zapisz(usuwanie, folder + "/usuwanie-historii-" + opis + ".png", out);
        }
        // The newest message with attachments, as the register shows it (with a logo file).
        const TZbiorWierszy wiersze = log.Otworz();
        int zZalacznikami = 0;
        while (zZalacznikami < wiersze.Wiersze.size() &&
               TWyslaneMaile::Mail(wiersze, zZalacznikami).Zalaczniki.isEmpty())
            ++zZalacznikami;
        const TMailZLogu mail = TWyslaneMaile::Mail(wiersze, zZalacznikami);
        const struct {
            int tryb;
            const char* plik;
        } tryby[] = {{TPodglad::Widok, "podglad-rejestr"}, {TPodglad::Potwierdzenie, "podglad-potwierdzenie"},
                     {TPodglad::Raport, "podglad-raport"}};
        for (const auto& t : tryby) {
            TFrmHtmlView podglad(&rejestr);
            podglad.Tryb = t.tryb;
            podglad.Temat = mail.Temat;
            podglad.Zalaczniki = mail.Zalaczniki;
            podglad.Logo = plikLogo;
            podglad.Html = mail.Tresc;
            if (t.tryb == TPodglad::Widok) podglad.setWindowTitle(QStringLiteral("Tryb testowy - adres: ") + mail.AdresDo);
            if (t.tryb == TPodglad::Raport)
                podglad.Html = QStringLiteral(
                    "E-mail do: <b>Pracownia Projektowa Michał Pawłowski </b> Adres: <i>biuro@klient-10.pl</i><br>"
                    "<font color=\"green\">E-mail został wysłany<br></Font><hr>"
                    "E-mail do: <b>Handel Hurtowy Zbigniew Kowalczyk sp.j. Zbigniew Kowalczyk</b> Adres: "
                    "<i>biuro@klient-12.pl</i><br>Pominięty przez operatora.<br><hr>");
            podglad.show();
            ok &= zrzuty::Zapisz(podglad, folder + "/" + QLatin1String(t.plik) + "-" + opis + ".png", out);
        }
    }
    polaczenie.BazaGlowna.rollbackRetaining();
    return ok ? 0 : 1;
}
