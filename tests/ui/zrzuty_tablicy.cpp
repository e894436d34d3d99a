// tablica_zrzuty DEMO_DIR OUT_DIR
// Opens the main window on a demo host installation made by brevik-demo, on the board of the
// demo's refreshed month as it stands on the 21st of the month after (the taxes of the 20th are
// overdue, VAT on the 25th is due within three working days), and saves as PNG files in OUT_DIR:
// the board with its due-date column and summary, the board narrowed to overdue rows, the board
// narrowed by a company name typed without Polish letters, the tooltip of an overdue row, and the
// empty board of the month after; for an administrator also the caretakers' workload and the
// board of the caretaker picked there (Enter on the line of the one with most late payments).
// The demo's stored layout and filter are left as they were.
#include "tests/ui/ZrzutyDemo.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminyTablicy.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmObciazenie.h"
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/WidokUzytkownika.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uKolumnyTablicy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

using namespace tavik;

namespace {

void czekaj(const std::function<bool()>& warunek) {
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < 60000) QApplication::processEvents();
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "tablica_zrzuty", d, out)) return blad;
    // The window at its design size, whatever the offscreen screen is.
    TEkranyZastepcze ekrany{{QRect(0, 0, 1920, 1080)}};
    TMainWindowFrm okno(d.polaczenie, nullptr);
    const QDate nastepny = QDate(d.Rok(), d.Miesiac(), 1).addMonths(1);
    okno.UstawDzis(QDate(nastepny.year(), nastepny.month(), 21));
    okno.show();
    czekaj([&] { return okno.Polaczono() || !okno.isVisible(); });
    if (!okno.Polaczono()) {
        out << "Okno nie połączyło się z bazą demonstracyjną." << Qt::endl;
        return 1;
    }
    czekaj([&] { return okno.KalendarzeWczytane(); });
    okno.UstawPominZapisUkladu(true);
    const TFiltrTablicy zapisany = okno.Filtr();
    testy::Przycisk(okno, "Tylko moje")->setChecked(false);
    testy::Przycisk(okno, "Tylko otwarte")->setChecked(false);
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(false);
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->clear();
    bool ok = zrzuty::Zapisz(okno, d.folder + "/tablica-terminy.png", out);
    // The designed layout on the design size and on a 1366 × 768 screen (frame and title bar off).
    for (const QSize rozmiar : {QSize(1490, 731), QSize(1364, 728)}) {
        okno.resize(rozmiar);
        ok &= zrzuty::Zapisz(okno, d.folder + QStringLiteral("/tablica-%1x%2.png").arg(rozmiar.width()).arg(rozmiar.height()), out);
    }
    okno.resize(1490, 731);

    testy::Przycisk(okno, "Tylko po terminie")->setChecked(true);
    ok &= zrzuty::Zapisz(okno, d.folder + "/tablica-po-terminie.png", out);
    // The tooltip of the first overdue row, drawn as the grid shows it.
    TSiatka& siatka = *okno.Siatka();
    const int kolumna = siatka.IndeksKolumny(KolumnaNajblizszegoTerminu);
    if (siatka.IleWierszy() > 0) {
        QLabel podpowiedz;
        podpowiedz.setWindowFlags(Qt::ToolTip);
        podpowiedz.setPalette(QToolTip::palette());
        podpowiedz.setFont(QToolTip::font());
        podpowiedz.setMargin(4);
        podpowiedz.setFrameStyle(QFrame::Box | QFrame::Plain);
        podpowiedz.setText(siatka.Model().data(siatka.Model().index(0, kolumna), Qt::ToolTipRole).toString());
        podpowiedz.adjustSize();
        podpowiedz.show();
        ok &= zrzuty::Zapisz(podpowiedz, d.folder + "/tablica-podpowiedz.png", out);
        out << "Podpowiedź: " << podpowiedz.text().replace('\n', " | ") << Qt::endl;
    }
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(false);

    // A company's name typed in lower case without its Polish letters.
    QString szukany;
    for (int w = 0; w < siatka.IleWierszy() && szukany.isEmpty(); ++w) {
        const QString nazwa = siatka.Wartosc(w, QStringLiteral("NazwaPelna")).toString();
        for (const QString& slowo : nazwa.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (szukany.isEmpty() && ZlozPolski(slowo) != slowo.toLower()) szukany = ZlozPolski(slowo);
    }
    if (szukany.isEmpty() && siatka.IleWierszy() > 0)
        szukany = ZlozPolski(siatka.Wartosc(0, QStringLiteral("NazwaPelna")).toString()).left(6);
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setText(szukany);
    out << "Szukany tekst: " << szukany << Qt::endl;
    ok &= zrzuty::Zapisz(okno, d.folder + "/tablica-szukaj.png", out);
    out << "Podsumowanie: " << okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text() << Qt::endl;

    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->clear();
    // The tooltip of a row where something applies with nothing to pay, and the month after,
    // which no refresh has read yet.
    // (this month or, when it has none, the month before, if a refresh read it).
    auto nicDoZaplaty = [&] {
        for (int w = 0; w < siatka.IleWierszy(); ++w) {
            const QString tekst = siatka.Model().data(siatka.Model().index(w, kolumna), Qt::ToolTipRole).toString();
            if (!tekst.contains(QStringLiteral("nic do zapłaty"))) continue;
            out << "Podpowiedź (nic do zapłaty, " << siatka.Wartosc(w, QStringLiteral("NazwaSkrocona")).toString()
                << "): " << QString(tekst).replace('\n', " | ") << Qt::endl;
            return true;
        }
        return false;
    };
    if (!nicDoZaplaty()) {
        okno.MiesiacWstecz();
        nicDoZaplaty();
        okno.MiesiacNaprzod();
    }
    okno.MiesiacNaprzod();
    ok &= zrzuty::Zapisz(okno, d.folder + "/tablica-pusta.png", out);
    out << "Pusta tablica: " << okno.findChild<QLabel*>(QStringLiteral("pustaTablica"))->text().replace('\n', " | ")
        << Qt::endl;
    okno.MiesiacWstecz();

    if (d.polaczenie.CzyAdmin) {
        QTimer::singleShot(0, [&] {
            auto* o = qobject_cast<TFrmObciazenie*>(QApplication::activeModalWidget());
            if (!o) return;
            for (int i = 0; i < 20; ++i) QApplication::processEvents();
            ok &= zrzuty::Zapisz(*o, d.folder + "/obciazenie.png", out);
            auto* tabela = o->findChild<QTableWidget*>();
            tabela->setFocus();
            tabela->setCurrentCell(0, 0);
            QTest::keyClick(tabela, Qt::Key_Return);
            if (o->isVisible()) o->reject();
        });
        testy::WybierzZMenu(okno, "Operacje", "Obciążenie opiekunów");
        out << "Opiekun: " << testy::PoleEtykiety<QComboBox>(okno, "Opiekun:")->currentText() << Qt::endl;
        ok &= zrzuty::Zapisz(okno, d.folder + "/tablica-opiekun.png", out);
        testy::PoleEtykiety<QComboBox>(okno, "Opiekun:")->setCurrentIndex(0);
    }

    testy::Przycisk(okno, "Tylko moje")->setChecked(zapisany.TylkoMoje);
    testy::Przycisk(okno, "Tylko otwarte")->setChecked(zapisany.TylkoOtwarte);
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(zapisany.TylkoPoTerminie);
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setText(zapisany.Tekst);
    okno.close();
    return ok ? 0 : 1;
}
