// The live board on the private test server: what a second module instance writes (an editor
// save, a refresh of one row, an e-mail stamp, a new and a deleted month row) reaches the first
// board at its next look, in place, with the user's focus, selection, sort and scroll kept; no
// look runs while the window is busy or under a modal window; a database error stops looking
// quietly until a command runs through. And the interval from the user's and the deployment's
// settings (embedded databases).
#include "tests/ui/KopiaDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "hostsim/demo/Instalacja.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "platform/pytania/Pytania.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/widgets/TSiatka.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UWierszMiesiaca.h"
#include "ledger/uStartModulu.h"
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/WidokUzytkownika.h"
#include "db/Uparametry.h"
#include "module/uInit.h"
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"
#include "ui/uGeometriaOkna.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavik;

namespace {

const QDate DzienDemo(2025, 3, 15);  // the board opens on February 2025

// A demo installation on the test server, its roster filled and February refreshed; the
// databases are dropped at the end.
class InstalacjaNaSerwerze {
public:
    InstalacjaNaSerwerze(const QString& serwer, int liczbaFirm)
        : katalog_(qEnvironmentVariable("TAVIK_TEST_FB_DATA", QDir::tempPath()) + QStringLiteral("/zywo-XXXXXX")),
          serwer_(serwer),
          uzytkownik_(qEnvironmentVariable("TAVIK_TEST_FB_USER")),
          haslo_(qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD")) {
        EXPECT_TRUE(katalog_.isValid());
        QDir().mkpath(katalog_.path() + QStringLiteral("/bin"));
        demo::OpcjeInstalacji o;
        o.folder = folder();
        o.liczbaFirm = liczbaFirm;
        o.folderProgramow = katalog_.path() + QStringLiteral("/bin");
        o.dzis = DzienDemo;
        o.serwer = serwer_;
        o.uzytkownik = uzytkownik_;
        o.haslo = haslo_;
        QString dziennik;
        QTextStream out(&dziennik);
        demo::utworzInstalacje(o, out);
        WypelnijDemoRoster(o.folder, o.dzis, out);
    }
    ~InstalacjaNaSerwerze() {
        // The server must let the files go before the folder does.
        for (const QString& plik : QDir(folder() + QStringLiteral("/dane")).entryList({QStringLiteral("*.FDB")})) {
            fb::Database b;
            b.setName(serwer_ + QLatin1Char(':') + folder() + QStringLiteral("/dane/") + plik);
            b.setUser(uzytkownik_);
            b.setPassword(haslo_);
            try {
                b.connect();
                b.drop();
            } catch (const fb::Error&) {
            }
        }
    }
    QString folder() const { return katalog_.path() + QStringLiteral("/host"); }
    // An administrator's attachment of the test's own (to end the module's attachments).
    std::unique_ptr<fb::Database> administrator(const QString& polaczenie) const {
        auto b = std::make_unique<fb::Database>();
        b->setName(polaczenie);
        b->setUser(uzytkownik_);
        b->setPassword(haslo_);
        b->connect();
        return b;
    }

private:
    QTemporaryDir katalog_;
    QString serwer_, uzytkownik_, haslo_;
};

// The second user: another module instance on its own attachments, with the ledger object a
// refresh runs through.
struct DrugaInstancja {
    TPolaczenie polaczenie;
    TRaport raport;
    std::unique_ptr<TStartModulu> start;
    explicit DrugaInstancja(const QString& folder) {
        const TWynikPolaczenia w = KonfigurujInstalacje(polaczenie, folder);
        EXPECT_TRUE(w.Udane) << w.Blad.toStdString();
        start = std::make_unique<TStartModulu>(polaczenie, raport);
        EXPECT_EQ(start->Uruchom(), TWynikStartu::Udany) << start->Blad().toStdString();
    }
    fb::Database& baza() { return polaczenie.BazaGlowna; }
    void wykonaj(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& p) {
        fb::exec(baza(), sql, p);
        baza().commitRetaining();
    }
};

class TablicaNaZywo : public ::testing::Test {
protected:
    void SetUp() override {
        serwer_ = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
        if (serwer_.isEmpty()) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER is not set: no Firebird test server";
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        instalacja_ = std::make_unique<InstalacjaNaSerwerze>(serwer_, 8);
        const TWynikPolaczenia w = PolaczZInstalacja(p_, instalacja_->folder());
        ASSERT_TRUE(w.Udane) << w.Blad.toStdString();
        okno_ = std::make_unique<TMainWindowFrm>(p_, nullptr);
        okno_->UstawDzis(DzienDemo);
        okno_->show();
        QElapsedTimer t;
        t.start();
        while (!okno_->Polaczono() && okno_->isVisible() && t.elapsed() < 30000) QApplication::processEvents();
        ASSERT_TRUE(okno_->Polaczono());
        ASSERT_GE(siatka().IleWierszy(), 6);
        drugi_ = std::make_unique<DrugaInstancja>(instalacja_->folder());
    }
    void TearDown() override {
        okno_.reset();
        drugi_.reset();
        if (!serwer_.isEmpty()) zapamietane_.Przywroc();
    }

    TSiatka& siatka() { return *okno_->Siatka(); }
    QVariant pole(int id, const QString& nazwa) {
        const int w = siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id);
        return w < 0 ? QVariant() : siatka().Wartosc(w, nazwa);
    }
    int idWiersza(int w) { return siatka().Wartosc(w, QStringLiteral("ID")).toInt(); }
    // How strongly the grid paints the mark of a row changed by another user (over its name):
    // 1 just changed, 0 none.
    double znacznik(int id) {
        const int w = siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id);
        if (w < 0) return 0;
        const TKolumnaSiatki& k =
            siatka().Definicja().Kolumny[size_t(siatka().IndeksKolumny(QStringLiteral("GVNazwaSkrocona")))];
        const TStylKomorki styl = siatka().Styl()(TModelSiatki::TWiersz(siatka().Model(), w), k, false);
        return styl.Nakladka ? 2 * styl.Nakladka->alphaF() : 0;
    }
    QList<int> zaznaczoneId() {
        QList<int> id;
        for (int w : siatka().ZaznaczoneWiersze()) id << idWiersza(w);
        std::sort(id.begin(), id.end());
        return id;
    }
    QString podpowiedz(int id, const QString& kolumna) {
        const int w = siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id);
        return siatka().Model().data(siatka().Model().index(w, siatka().IndeksKolumny(kolumna)), Qt::ToolTipRole).toString();
    }

    QString serwer_;
    TQ7FormatySystemowe zapamietane_;
    TPytaniaZastepcze pytania_;
    TEkranyZastepcze ekrany_{{QRect(0, 0, 1920, 1080)}};
    std::unique_ptr<InstalacjaNaSerwerze> instalacja_;
    TPolaczenie p_;
    std::unique_ptr<TMainWindowFrm> okno_;
    std::unique_ptr<DrugaInstancja> drugi_;
};

// Each kind of write of the second instance reaches the board at the next look, in place: the
// sort, the current row and column, the selected rows and the first row in view stay; the row is
// marked, says who changed it, and the checklist caption still belongs to the current row.
TEST_F(TablicaNaZywo, ZapisDrugiegoUzytkownikaDochodziNaMiejscu) {
    const int inny = int(fb::scalar(drugi_->baza(), "select first 1 ID from AD_USERS where ID <> :J order by ID",
                                    {{"J", drugi_->polaczenie.IdUzytkownika}})
                             .toInt());
    const QString nazwaInnego =
        fb::scalar(drugi_->baza(), "select NAME from AD_USERS where ID = :I", {{"I", inny}}).toString().trimmed();

    siatka().Sortuj(QStringLiteral("GVNazwaSkrocona"), true);
    siatka().UstawBiezacaKolumne(QStringLiteral("GVDOK_ILOSC_DOK"));
    const int n = siatka().IleWierszy();
    siatka().PrzejdzDoWiersza(n - 1);
    siatka().ZaznaczWiersze({1, 2, n - 1});
    const int biezacy = idWiersza(n - 1);
    const QList<int> zaznaczone = zaznaczoneId();
    const QString podpis = testy::Przycisk(*okno_, "[F10] Lista zadań")->text();
    // Nothing changed yet; after a few looks the board no longer reads its month to find that.
    auto bezZmian = [&] {
        for (int i = 0; i < 3; ++i) {
            const int przed = siatka().IleWierszy();
            ASSERT_TRUE(okno_->SprawdzZmiany());
            ASSERT_EQ(siatka().IleWierszy(), przed);
        }
    };
    bezZmian();

    struct Przypadek {
        const char* nazwa;
        int wiersz;  // displayed row whose month row is written
        std::function<void(int id)> zapisz;
        const char* pole;  // the board field that shows the write
    };
    const Przypadek przypadki[] = {
        {"zapis edytora", 1,
         [&](int id) {
             TWierszMiesiaca w = WczytajWierszMiesiaca(drugi_->baza(), id);
             ASSERT_TRUE(w.Znaleziony);
             w.Wartosci[QStringLiteral("DOK_DOSTARCZONE")] = 3;
             w.Wartosci[QStringLiteral("WYN_UWAGI")] = QStringLiteral("poprawione przez drugiego");
             QString blad;
             ASSERT_TRUE(ZapiszWierszMiesiaca(drugi_->baza(), id, inny, w.IdFirmy, w.Rok, w.Wartosci, &blad))
                 << blad.toStdString();
         },
         "WYN_UWAGI"},
        {"odświeżenie jednego wiersza", 2,
         [&](int id) {
             TInfoFirmy& info = *drugi_->start->InfoFirmy();
             info.Rok = 2025;
             info.Miesiac = 2;
             const QVariant firma = pole(id, QStringLiteral("IDFIRMY")), udzialowiec = pole(id, QStringLiteral("IDUDZIALOWCA"));
             info.AktualizujZaznaczone({{firma.toInt(), udzialowiec.toInt()}});
             ASSERT_GE(info.Podsumowanie().Zaktualizowane, 1);
         },
         "DATA_AKTUALIZACJI"},
        {"data wysyłki e-maila", 1,
         [&](int id) {
             drugi_->wykonaj("Update P7341_ZLD_DANE SET ZUS_DATA_MAILA = current_timestamp where ID = :IDD", {{"IDD", id}});
         },
         "ZUS_DATA_MAILA"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const int id = idWiersza(p.wiersz);
        const QVariant przed = pole(id, QLatin1String(p.pole));
        const int przewiniecie = siatka().WidokPrzewijany()->verticalScrollBar()->value();
        p.zapisz(id);
        ASSERT_TRUE(okno_->SprawdzZmiany());
        EXPECT_NE(pole(id, QLatin1String(p.pole)), przed);
        EXPECT_EQ(siatka().IleWierszy(), n);
        EXPECT_EQ(siatka().KolumnaSortowania(), QStringLiteral("GVNazwaSkrocona"));
        EXPECT_TRUE(siatka().SortowanieMalejace());
        EXPECT_EQ(siatka().WartoscKlucza().toInt(), biezacy);
        EXPECT_EQ(siatka().BiezacaKolumna(), QStringLiteral("GVDOK_ILOSC_DOK"));
        EXPECT_EQ(zaznaczoneId(), zaznaczone);
        EXPECT_EQ(siatka().WidokPrzewijany()->verticalScrollBar()->value(), przewiniecie);
        EXPECT_EQ(testy::Przycisk(*okno_, "[F10] Lista zadań")->text(), podpis);
        EXPECT_GT(znacznik(id), 0.5);
        EXPECT_EQ(znacznik(biezacy), 0.0);
        // Who and when, from the row's own ZMIENIL and LOG_DATA_ZM.
        const QString kiedy = pole(id, QStringLiteral("LOG_DATA_ZM")).toDateTime().toString(QStringLiteral("HH:mm"));
        EXPECT_TRUE(podpowiedz(id, QStringLiteral("GVNRFIRMY"))
                        .startsWith(QStringLiteral("Zmienił: ") + pole(id, QStringLiteral("ZMIENIL")).toString().trimmed()))
            << podpowiedz(id, QStringLiteral("GVNRFIRMY")).toStdString();
        EXPECT_TRUE(podpowiedz(id, QStringLiteral("GVNRFIRMY")).contains(QStringLiteral(" o ") + kiedy));
        EXPECT_FALSE(podpowiedz(biezacy, QStringLiteral("GVNRFIRMY")).startsWith(QStringLiteral("Zmienił")));
        bezZmian();
    }
    EXPECT_EQ(pole(idWiersza(1), QStringLiteral("ZMIENIL")).toString().trimmed(), nazwaInnego);
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty());
}

// A month row deleted by the second instance goes from the board, the current row with it (the
// next one becomes current and the caption follows it); one it creates again comes back.
TEST_F(TablicaNaZywo, WierszUsunietyZnikaANowySiePojawia) {
    const int n = siatka().IleWierszy();
    siatka().PrzejdzDoWiersza(2);
    const int id = idWiersza(2);
    const int firma = siatka().Wartosc(2, QStringLiteral("IDFIRMY")).toInt();
    const int udzialowiec = siatka().Wartosc(2, QStringLiteral("IDUDZIALOWCA")).toInt();
    const QString nazwa = siatka().Wartosc(2, QStringLiteral("NazwaSkrocona")).toString();

    drugi_->wykonaj("delete from P7341_ZLD_DANE where ID = :ID", {{"ID", id}});
    ASSERT_TRUE(okno_->SprawdzZmiany());
    EXPECT_EQ(siatka().IleWierszy(), n - 1);
    EXPECT_LT(siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id), 0);
    const int nastepny = siatka().WartoscKlucza().toInt();
    EXPECT_NE(nastepny, id);
    EXPECT_EQ(testy::Przycisk(*okno_, "[F10] Lista zadań")->text(),
              QStringLiteral("[F10] Lista zadań") + okno_->InfoFirmy()->OpisZadan(nastepny));

    TInfoFirmy& info = *drugi_->start->InfoFirmy();
    info.Rok = 2025;
    info.Miesiac = 2;
    info.AktualizujZaznaczone({{firma, udzialowiec}});
    ASSERT_EQ(info.Podsumowanie().Utworzone, 1);
    ASSERT_TRUE(okno_->SprawdzZmiany());
    EXPECT_EQ(siatka().IleWierszy(), n);
    const int nowy = siatka().Model().ZnajdzWiersz(QStringLiteral("NazwaSkrocona"), nazwa);
    ASSERT_GE(nowy, 0);
    EXPECT_NE(siatka().Wartosc(nowy, QStringLiteral("ID")).toInt(), id);
    EXPECT_GT(znacznik(siatka().Wartosc(nowy, QStringLiteral("ID")).toInt()), 0.5);
    EXPECT_EQ(siatka().WartoscKlucza().toInt(), nastepny);
    // Looking again finds nothing new.
    ASSERT_TRUE(okno_->SprawdzZmiany());
    EXPECT_EQ(siatka().IleWierszy(), n);
}

// What a look brings is part of the board's rows: under "Tylko otwarte" a row another user has
// just marked paid leaves the grid with the summary following, and with the filter off again it
// comes back as it is now (not as it was when the board was opened).
TEST_F(TablicaNaZywo, ZmianaZPodgladuPrzechodziPrzezFiltrIPodsumowanie) {
    const TZbiorWierszy& t = okno_->InfoFirmy()->Tablica();
    int id = -1;
    for (int w = 0; w < t.Wiersze.size() && id < 0; ++w)
        if (okno_->StanTerminow(w) && okno_->StanTerminow(w)->Otwarte) id = int(t.Wartosc(w, "ID").toInt());
    ASSERT_GE(id, 0) << "the demo month has a row with something to pay";
    testy::Przycisk(*okno_, "Tylko otwarte")->setChecked(true);
    const int otwarte = siatka().IleWierszy();
    ASSERT_GE(siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id), 0);
    const QString podsumowaniePrzed = okno_->findChild<QLabel*>(QStringLiteral("podsumowanie"))->text();

    drugi_->wykonaj("update P7341_ZLD_DANE set ZUS_SUMA_ZAP = 1, PODATEK_PIT5_ZAP = 1, PODATEK_PIT5L_ZAP = 1, "
                    "PODATEK_PIT28_ZAP = 1, PODATEK_PIT4R_ZAP = 1, PODATEK_PIT8R_ZAP = 1, PODATEK_CIT_ZAP = 1, "
                    "VAT_7_ZAP = 1, UWAGI = 'zapłacone', LOG_DATA_ZM = current_timestamp where ID = :ID",
                    {{"ID", id}});
    ASSERT_TRUE(okno_->SprawdzZmiany());
    EXPECT_EQ(siatka().IleWierszy(), otwarte - 1);
    EXPECT_LT(siatka().Model().ZnajdzWiersz(QStringLiteral("ID"), id), 0);
    EXPECT_NE(okno_->findChild<QLabel*>(QStringLiteral("podsumowanie"))->text(), podsumowaniePrzed);

    testy::Przycisk(*okno_, "Tylko otwarte")->setChecked(false);
    EXPECT_EQ(pole(id, QStringLiteral("UWAGI")).toString(), QStringLiteral("zapłacone"));
    EXPECT_TRUE(okno_->findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().indexOf(QStringLiteral("filtr:")) <
                0);
}

// No look while a refresh runs or a modal window is open: the board keeps what it shows until
// the window is idle again; then the next look brings the change.
TEST_F(TablicaNaZywo, BezPodgladuWTrakcieOdswiezaniaIPodOknemModalnym) {
    const int id = idWiersza(0);
    const QVariant przed = pole(id, QStringLiteral("ZUS_DATA_MAILA"));

    // Under a modal window.
    bool spojrzal = true;
    QVariant podOknem;
    QTimer::singleShot(0, okno_.get(), [&] {
        QDialog modalne(okno_.get());
        QTimer::singleShot(0, &modalne, [&] {
            drugi_->wykonaj("Update P7341_ZLD_DANE SET ZUS_DATA_MAILA = current_timestamp where ID = :IDD", {{"IDD", id}});
            spojrzal = okno_->SprawdzZmiany();
            podOknem = pole(id, QStringLiteral("ZUS_DATA_MAILA"));
            modalne.reject();
        });
        modalne.exec();
    });
    QElapsedTimer t;
    t.start();
    while (podOknem.isNull() && spojrzal && t.elapsed() < 30000) QApplication::processEvents();
    EXPECT_FALSE(spojrzal);
    EXPECT_EQ(podOknem, przed);
    ASSERT_TRUE(okno_->SprawdzZmiany());
    const QVariant poOknie = pole(id, QStringLiteral("ZUS_DATA_MAILA"));
    EXPECT_NE(poOknie, przed);

    // During a refresh (its progress lets the events in).
    int wOdswiezaniu = 0;
    QTimer zegar;
    zegar.setInterval(0);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        if (!okno_->Zajety()) return;
        zegar.stop();
        wOdswiezaniu = okno_->SprawdzZmiany() ? 2 : 1;
    });
    zegar.start();
    testy::Kliknij(*okno_, "[F5] Aktualizuj wszystkie");
    zegar.stop();
    EXPECT_EQ(wOdswiezaniu, 1);
    EXPECT_FALSE(okno_->Zajety());
}

// A database error during a look: no message, a notice beside the progress bar, no more looks;
// the next command makes the lost connection anew and starts looking again.
TEST_F(TablicaNaZywo, BladBazyZatrzymujePodgladBezKomunikatu) {
    // Every attachment of this program, the look's own among them.
    {
        auto administrator = instalacja_->administrator(p_.Baza.StringPolaczenia);
        fb::exec(*administrator,
                 "delete from mon$attachments where mon$remote_pid = :PID and mon$attachment_id <> current_connection",
                 {{"PID", int64_t(QCoreApplication::applicationPid())}});
        administrator->commitRetaining();
    }
    pytania_.skrypt.wpisy.clear();
    EXPECT_TRUE(okno_->SprawdzZmiany());
    EXPECT_TRUE(okno_->PodgladWstrzymany());
    EXPECT_FALSE(okno_->findChild<QLabel*>(QStringLiteral("uwagaPodgladu"))->isHidden());
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty()) << pytania_.skrypt.komunikaty().join('\n').toStdString();
    EXPECT_FALSE(okno_->SprawdzZmiany());

    // The next command ("O programie", its window closed at once) makes the lost attachment anew
    // and says so; looking goes on, and looks again.
    QTimer::singleShot(0, okno_.get(), [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    testy::Kliknij(*okno_, "O programie");
    EXPECT_EQ(pytania_.skrypt.komunikaty(),
              QStringList{"Połączenie z bazą danych zostało przywrócone; tablica została wczytana ponownie."});
    EXPECT_FALSE(okno_->PodgladWstrzymany());
    EXPECT_TRUE(okno_->findChild<QLabel*>(QStringLiteral("uwagaPodgladu"))->isHidden());
    EXPECT_TRUE(okno_->SprawdzZmiany());
    EXPECT_FALSE(okno_->PodgladWstrzymany());
}

// The interval: the user's setting, else the deployment's, else 5 s; 0 switches looking off (no
// look runs and the board's month is not watched); a value that is not a number of seconds
// is left out.
TEST(TablicaNaZywoOkres, UstawienieUzytkownikaWdrozeniaIDomyslne) {
    const TQ7FormatySystemowe zapamietane = TQ7FormatySystemowe::Zapamietaj();
    TQ7FormatySystemowe::UstawFormatyModulu();
    TPytaniaZastepcze pytania;
    TEkranyZastepcze ekrany{{QRect(0, 0, 1920, 1080)}};
    struct Przypadek {
        const char* uzytkownika;  // nullptr: not stored
        const char* wdrozenia;    // nullptr: not in the file
        int okres;                // ms
    };
    const Przypadek przypadki[] = {
        {nullptr, nullptr, 5000}, {"0", nullptr, 0},  {nullptr, "2", 2000}, {"7", "2", 7000},
        {"abc", "3", 3000},       {"-4", nullptr, 5000}, {nullptr, "0", 0},  {"1", "0", 1000},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.uzytkownika ? p.uzytkownika : "-") + " / " + (p.wdrozenia ? p.wdrozenia : "-"));
        QTemporaryDir katalog;
        const QString host = katalog.path() + QStringLiteral("/");
        uitest::KopiujDemo(uitest::WzorDemo(6, DzienDemo), host);
        if (p.wdrozenia) {
            QSettings ini(host + QStringLiteral("Moduly/P7341/P7341.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("tablica/odswiezanie"), QString::fromLatin1(p.wdrozenia));
        }
        TPolaczenie polaczenie;
        polaczenie.SciezkaHosta = host;
        polaczenie.SciezkaModulu = host + QStringLiteral("Moduly/P7341/libP7341.so");
        TKonfiguracja k;
        k.Nazwa = QStringLiteral("Demo");
        k.Sciezka = host + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej);
        k.StringPolaczenia = k.Sciezka;
        ASSERT_TRUE(polaczenie.Konfiguruj(k, 1, 1));
        if (p.uzytkownika) {
            fb::Database b;
            b.setName(host + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej));
            b.connect();
            TParametry(b).ZapiszTekst(TParametry::FirmaModulu,
                                      TParametry::KluczUzytkownika(klucze::ODSWIEZANIE_TABLICY, polaczenie.IdUzytkownika),
                                      QString::fromLatin1(p.uzytkownika));
        }
        {
            TMainWindowFrm okno(polaczenie, nullptr);
            okno.UstawDzis(DzienDemo);
            okno.show();
            QElapsedTimer t;
            t.start();
            while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
            ASSERT_TRUE(okno.Polaczono());
            EXPECT_EQ(okno.OkresPodgladu(), p.okres);
            EXPECT_EQ(okno.SprawdzZmiany(), p.okres > 0);
            okno.close();
        }
    }
    zapamietane.Przywroc();
}

}  // namespace
