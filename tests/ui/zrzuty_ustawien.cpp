// ustawienia_zrzuty DEMO_DIR OUT_DIR
// Opens the settings window on a demo host installation made by brevik-demo, for the year of
// the demo's refreshed month, and saves every tab and the dialog "Przydzielanie opiekuna" as PNG
// files in OUT_DIR. The demo's roster is filled first when the installation has none yet. The
// e-mail tabs are shown with an office's sample data typed in (nothing is stored), and the
// template editor once more on the "ZUS" template from the file beside the module, with a
// bold, coloured heading selected and a line formatted with the toolbar, and on the reminder's
// template with its switch and working day.
#include "tests/ui/ZrzutyDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "hostapi/Q7Runtime.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ui/UFrmOpiekun.h"
#include "ui/UUstawienia.h"
#include "ui/uZakladkiEmail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QDir>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>

using namespace tavik;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "ustawienia_zrzuty", d, out)) return blad;
    TPolaczenie& polaczenie = d.polaczenie;
    const QString& folder = d.folder;
    const TPodsumowanieDemo& roster = d.roster;
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        out << "Ekran: " << ekran->availableGeometry().width() << "x" << ekran->availableGeometry().height() << Qt::endl;
    TRaport raport;
    TParametry parametry(polaczenie.BazaGlowna);
    const int rok = roster.Rok ? roster.Rok : QDate::currentDate().addMonths(-1).year();
    TFrmUstawienia okno(polaczenie, parametry, rok, &raport);
    okno.show();
    // An office's data as a user types it (the window stores nothing here).
    const TZakladkiEmail::Pola& e = okno.ZakladkiEmail()->Pole();
    e.NazwaBr->setText(QStringLiteral("Biuro Rachunkowe Saldo s.c."));
    e.AdresUlica->setText(QStringLiteral("ul. Długa 12/4"));
    e.AdresMiasto->setText(QStringLiteral("00-950 Warszawa"));
    e.Telefon->setText(QStringLiteral("22 123 45 67"));
    e.Mail->setText(QStringLiteral("biuro@saldo.example.pl"));
    e.Odpowiedzialna->setText(QStringLiteral("Anna Księgowa"));
    e.Logo->setText(d.demo + QStringLiteral("/logo.png"));
    e.Host->setText(QStringLiteral("smtp.saldo.example.pl"));
    e.User->setText(QStringLiteral("biuro@saldo.example.pl"));
    e.Pass->setText(QStringLiteral("tajne-haslo"));
    e.Port->setEditText(QStringLiteral("587"));
    e.Ssl->setCurrentIndex(e.Ssl->findData(QStringLiteral("STARTTLS")));
    e.Ssl->activated(e.Ssl->currentIndex());
    e.Podglad->setChecked(true);
    bool ok = true;
    const char* const pliki[] = {"moje-firmy", "przydzielanie-firm", "parametry-email", "wzory-email", "parametry-rozne"};
    const QStringList nazwy = {QStringLiteral("Moje firmy"), QStringLiteral("Przydzielanie firm"),
                               QStringLiteral("Parametry e-mail"), QStringLiteral("Wzory e-mail"),
                               QStringLiteral("Parametry różne")};
    QTabWidget* zakladki = okno.findChild<QTabWidget*>();
    for (int i = 0; i < zakladki->count(); ++i) {
        zakladki->setCurrentIndex(i);
        const int n = int(nazwy.indexOf(zakladki->tabText(i)));
        ok &= zrzuty::Zapisz(okno, folder + "/ustawienia-" + (n >= 0 ? pliki[n] : "zakladka") + ".png", out);
    }
    // The editor on the ZUS template: its heading selected, the next line set with the toolbar.
    zakladki->setCurrentWidget(okno.ZakladkiEmail()->StronaWzorow());
    okno.ZakladkiEmail()->PrzelaczWzor(1);
    e.Temat->setText(QStringLiteral("Składki ZUS za okres {MIESIAC_NR}/{ROK}"));
    QTextDocument* dokument = e.Edytor->document();
    for (QTextBlock b = dokument->begin(); b.isValid(); b = b.next()) {
        if (!b.text().startsWith(QStringLiteral("Szanowni"))) continue;
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        e.Edytor->setTextCursor(c);
        e.I->click();
        e.Kolor->setCurrentIndex(e.Kolor->findData(QStringLiteral("maroon")));
        e.Kolor->activated(e.Kolor->currentIndex());
        break;
    }
    for (QTextBlock b = dokument->begin(); b.isValid(); b = b.next()) {
        if (!b.text().startsWith(QStringLiteral("Sk"))) continue;
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        e.Edytor->setTextCursor(c);
        break;
    }
    ok &= zrzuty::Zapisz(okno, folder + "/ustawienia-edytor-wzoru.png", out);
    // The reminder's slot with its default letter and its two settings under the editor.
    okno.ZakladkiEmail()->PrzelaczWzor(LiczbaWzorow - 1);
    e.Temat->setText(QStringLiteral("Przypomnienie o dokumentach za {MIESIAC_NR}/{ROK}"));
    e.PrzypomnieniaWlaczone->setChecked(true);
    e.PrzypomnieniaDzien->setValue(5);
    ok &= zrzuty::Zapisz(okno, folder + "/ustawienia-wzor-przypomnienia.png", out);

    TFrmOpiekun opiekun(polaczenie, rok, &okno);
    opiekun.show();
    ok &= zrzuty::Zapisz(opiekun, folder + "/ustawienia-przydzielanie-opiekuna.png", out);
    return ok ? 0 : 1;
}
