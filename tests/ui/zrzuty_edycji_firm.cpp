// edycjafirm_zrzuty DEMO_DIR OUT_DIR
// Opens the company-year parameters window on a demo host installation made by brevik-demo, in
// add mode (the picker open on the companies and shareholders still to add) and in edit mode on
// a roster row of the user with a shareholder, and saves the windows as PNG files in OUT_DIR.
// The demo's roster is filled first when the installation has none yet. Writes nothing else.
#include "tests/ui/ZrzutyDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "hostapi/Q7Runtime.h"
#include "db/uPolaczenie.h"
#include "platform/fb/fb.h"
#include "ui/UFrmEdycjaFirm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabWidget>
#include <QTextStream>

using namespace tavik;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "edycjafirm_zrzuty", d, out)) return blad;
    TPolaczenie& polaczenie = d.polaczenie;
    const QString& folder = d.folder;
    const TPodsumowanieDemo& roster = d.roster;
    const int rok = roster.Rok ? roster.Rok : QDate::currentDate().addMonths(-1).year();

    bool ok = true;
    {
        TFrmEdycjaFirm okno(polaczenie, rok, 0);
        okno.Przygotuj();
        okno.show();
        ok &= zrzuty::Zapisz(okno, folder + "/edycjafirm-dodawanie.png", out);
        // The picker open below its field, drawn into the window's picture.
        TWybierakFirmy* wybierak = okno.findChild<TWybierakFirmy*>();
        wybierak->showPopup();
        QApplication::processEvents();
        QPixmap obraz = okno.grab();
        if (QWidget* lista = wybierak->view()->window(); lista && lista->isVisible()) {
            QPainter malarz(&obraz);
            const QPoint gdzie = okno.mapFromGlobal(lista->mapToGlobal(QPoint(0, 0)));
            malarz.drawPixmap(gdzie, lista->grab());
        }
        wybierak->hidePopup();
        ok &= zrzuty::Zapisz(obraz, folder + "/edycjafirm-wybor.png", out);
    }

    // A row of the user's roster with a shareholder shows the most.
    fb::Query q(polaczenie.BazaGlowna);
    q.prepare("select first 1 f.ID from P7341_ZLD_FIRMY f join P7341_ZLD_UZYTKOWNICY u on u.ID_ZLD_FIRMY = f.ID "
              "where u.ID_UZYTKOWNIKA = :U and f.ROK = :R order by f.IDUDZIALOWCA desc, f.PODATEK_STALY desc, f.ID");
    q.bind("U", polaczenie.IdUzytkownika);
    q.bind("R", rok);
    q.execute();
    if (!q.next()) {
        out << "Brak firm użytkownika w roku " << rok << Qt::endl;
        return 1;
    }
    const int id = int(q.field(0).toInt());
    q.close();
    {
        TFrmEdycjaFirm okno(polaczenie, rok, id);
        if (!okno.Przygotuj()) return 1;
        okno.show();
        ok &= zrzuty::Zapisz(okno, folder + "/edycjafirm-edycja.png", out);
        QTabWidget* zakladki = okno.findChild<QTabWidget*>();
        for (int i = 1; i < zakladki->count(); ++i) {
            zakladki->setCurrentIndex(i);
            ok &= zrzuty::Zapisz(okno, folder + QStringLiteral("/edycjafirm-edycja-%1.png").arg(i), out);
        }
    }
    // The lump-sum advances with their amounts, where the demo has them.
    struct Zaliczka {
        const char* warunek;
        int zakladka;
        const char* plik;
    };
    for (const Zaliczka& z : {Zaliczka{"f.PODATEK_STALY = 1", 2, "/edycjafirm-zaliczka-pit.png"},
                              Zaliczka{"f.PODATEK_STALY_CIT = 1", 3, "/edycjafirm-zaliczka-cit.png"}}) {
        const fb::Value idZaliczki =
            fb::scalar(polaczenie.BazaGlowna,
                       QStringLiteral("select first 1 f.ID from P7341_ZLD_FIRMY f where f.ROK = :R and %1 order by f.ID")
                           .arg(QLatin1String(z.warunek)),
                       {{"R", rok}});
        if (idZaliczki.isNull()) continue;
        TFrmEdycjaFirm okno(polaczenie, rok, int(idZaliczki.toInt()));
        if (!okno.Przygotuj()) continue;
        okno.show();
        okno.findChild<QTabWidget*>()->setCurrentIndex(z.zakladka);
        ok &= zrzuty::Zapisz(okno, folder + QLatin1String(z.plik), out);
    }
    return ok ? 0 : 1;
}
