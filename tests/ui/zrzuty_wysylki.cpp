// wysylka_zrzuty DEMO_DIR OUT_DIR
// A batch of ZUS notices on a demo host installation made by brevik-demo, sent to the loopback
// SMTP server of the tests: saves as PNG files in OUT_DIR the extra-content dialog "News Letter",
// the preview of the first message before it is sent, and the report of the batch (two rows
// sent, one held by another user), on a 1366x768 screen. Writes into the demo: the user's mail
// settings, the log rows and the stamps of the two messages (use a demo made for it).
#include "tests/ui/ZrzutyDemo.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "tests/wspolne/SerwerSmtp.h"
#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "ledger/UInfoFirmy.h"
#include "mail/uWysylka.h"
#include "platform/pytania/Pytania.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UTParametryNL.h"
#include "ui/uGeometriaOkna.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tavik;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // The server first: a child started later would inherit the descriptors of the open
    // databases and hold their locks when a company database is opened again.
    testy::OpcjeSerwera o;
    o.uzytkownik = QStringLiteral("biuro@rachmistrz.pl");
    o.haslo = QStringLiteral("haslo-biura");
    testy::SerwerSmtp serwer(o);
    if (!serwer.port()) {
        out << serwer.blad() << Qt::endl;
        return 1;
    }
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "wysylka_zrzuty", d, out)) return blad;
    const int rok = d.Rok(), miesiac = d.Miesiac();
    TPolaczenie& polaczenie = d.polaczenie;
    QTemporaryDir kopia;
    TPytaniaZastepcze pytania;
    pytania.skrypt.odpowiedziTakNie = {true};
    const TEkranyZastepcze ekrany({QRect(0, 0, 1366, 768)});
    bool ok = true;


    // A logo and the office's settings, in the copy only.
    QImage obraz(120, 48, QImage::Format_RGB32);
    obraz.fill(QColor(0x1c, 0x4a, 0x72));
    {
        QPainter p(&obraz);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(obraz.rect(), Qt::AlignCenter, QStringLiteral("BIURO"));
    }
    const QString logo = kopia.filePath(QStringLiteral("logo.png"));
    obraz.save(logo);
    TParametry parametry(polaczenie.BazaGlowna);
    const auto ustaw = [&](const char* k, const QString& v) {
        parametry.ZapiszTekst(TParametry::FirmaModulu,
                              TParametry::KluczUzytkownika(QLatin1String(k), polaczenie.IdUzytkownika), v);
    };
    ustaw("NAZWA_BR", QStringLiteral("Biuro Rachunkowe Rachmistrz"));
    ustaw("ADRES_ULICA", QStringLiteral("ul. Kwiatowa 8"));
    ustaw("ADRES_MIASTO", QStringLiteral("60-001 Poznań"));
    ustaw("TELEFON", QStringLiteral("61 123 45 67"));
    ustaw("MAIL", QStringLiteral("biuro@rachmistrz.pl"));
    ustaw("ODPOWIEDZIALNA", QStringLiteral("Anna Księgowa"));
    ustaw("LOGO", logo);
    ustaw("HOST", QStringLiteral("localhost"));
    ustaw("USER", o.uzytkownik);
    ustaw("PASS", ChronHasloPoczty(o.haslo, polaczenie.Wdrozenie().KluczHasel));
    ustaw("PORT", QString::number(serwer.port()));
    ustaw("SSL", QStringLiteral("Brak"));
    ustaw("TypAuth", QStringLiteral("satDefault"));
    ustaw("PODGLAD", QStringLiteral("1"));
    ustaw("W_ZUS_TEMAT", QStringLiteral("Składki ZUS za {MIESIAC_NR}/{ROK}"));
    QFile plikWzoru(d.demo + QStringLiteral("/Moduly/P7341/ZUS.Rtf"));
    if (plikWzoru.open(QIODevice::ReadOnly))
        parametry.ZapiszStrumien(TParametry::FirmaModulu,
                                 TParametry::KluczUzytkownika(QLatin1String("W_ZUS_WZOR_RTF"), polaczenie.IdUzytkownika),
                                 plikWzoru.readAll());

    // Three rows of the user's board of the demo's month; the third held by another user.
    TRaport raport;
    TInfoFirmy info(polaczenie, raport, parametry);
    info.Rok = rok;
    info.Miesiac = miesiac;
    info.OtworzTablice();
    QList<TWierszTablicy> wiersze;
    for (int i = 0; i < info.Tablica().Wiersze.size() && wiersze.size() < 3; ++i)
        wiersze << TWierszTablicy::ZeZbioru(info.Tablica(), i);
    if (wiersze.size() < 3) {
        out << "Za mało wierszy w miesiącu " << miesiac << "/" << rok << Qt::endl;
        return 1;
    }
    testy::DrugiUzytkownik drugi(polaczenie.Baza.StringPolaczenia.isEmpty() ? polaczenie.BazaGlowna.name()
                                                                            : polaczenie.Baza.StringPolaczenia);
    const TWierszTablicy& trzeci = wiersze[2];
    drugi.zablokuj(TBlokada::KluczDanych(trzeci.Liczba(QStringLiteral("IDFIRMY")), trzeci.Liczba(QStringLiteral("IDUDZIALOWCA")),
                                         rok, miesiac));

    {
        pytania.skrypt.plikiDoOtwarcia = {{QStringLiteral("/home/biuro/Dokumenty/Zestawienie ZUS %1-%2.pdf").arg(miesiac).arg(rok)},
                                          {QStringLiteral("/home/biuro/Dokumenty/Deklaracja DRA.xml")}};
        TParametryNL okno;
        okno.Temat = QStringLiteral("Składki ZUS za {MIESIAC_NR}/{ROK}");
        okno.show();
        for (QPushButton* b : okno.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Dodaj")) b->click(), b->click();
        okno.findChild<QPlainTextEdit*>()->setPlainText(
            QStringLiteral("Przypominamy o przekazaniu wyciągów bankowych do 5. dnia miesiąca.\nDziękujemy."));
        ok &= zrzuty::Zapisz(okno, d.folder + QStringLiteral("/news-letter.png"), out);
    }
    {
        // A stored letter without "{WIADOMOSC}": the dialog says where the text goes.
        TParametryNL okno;
        okno.Temat = QStringLiteral("Podatek VAT za {MIESIAC_NR}/{ROK}");
        okno.Uwaga = TWysylka(polaczenie, parametry, typmaila::VAT).UwagaDoTresci();
        if (okno.Uwaga.isEmpty())
            okno.Uwaga = QStringLiteral("Wzór \"VAT\" nie ma miejsca na dodatkową treść (zmiennej {WIADOMOSC}): wpisany "
                                        "tekst znajdzie się w osobnym akapicie nad treścią listu.");
        okno.show();
        okno.findChild<QPlainTextEdit*>()->setPlainText(
            QStringLiteral("Proszę o pilny kontakt w sprawie korekty za poprzedni kwartał."));
        ok &= zrzuty::Zapisz(okno, d.folder + QStringLiteral("/news-letter-uwaga.png"), out);
    }

    TWysylka wysylka(polaczenie, parametry, typmaila::ZUS);
    wysylka.Postep = &raport;
    wysylka.Zaznaczone = wiersze;
    wysylka.Podglad = [&](const TPodglad& p) {
        TFrmHtmlView okno;
        okno.Html = p.Html;
        okno.Tryb = p.Tryb;
        okno.Temat = p.Temat;
        okno.Zalaczniki = p.Zalaczniki;
        okno.Logo = p.Logo;
        if (!p.Podpis.isEmpty()) okno.setWindowTitle(p.Podpis);
        okno.show();
        static int pierwszy = 0;
        if (p.Tryb == TPodglad::Raport)
            ok &= zrzuty::Zapisz(okno, d.folder + QStringLiteral("/raport-wysylki.png"), out);
        else if (pierwszy++ == 0)
            ok &= zrzuty::Zapisz(okno, d.folder + QStringLiteral("/podglad-przed-wyslaniem.png"), out);
        return false;
    };
    wysylka.WyslijMaile();
    out << "Wiadomości na serwerze: " << serwer.wiadomosci().size() << Qt::endl;
    return ok ? 0 : 1;
}
