// Two users of one office at once, each a module instance with its own connections to the main
// database on the Firebird test server: what one saved is never overwritten unseen by the
// other's "Zapisz", and the picker opens another user's row only under its lock.
#include "tests/wspolne/InstalacjaDemo.h"
#include "tests/wspolne/JakUzytkownik.h"

#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "hostapi/Q7Blokady.h"
#include "ledger/UParametryEmail.h"
#include "ledger/uStartModulu.h"
#include "platform/pytania/Pytania.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "ui/UFrmEdycjaFirm.h"
#include "ui/UPolaEdycji.h"
#include "ui/UUstawienia.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace ledgertest;

namespace {

// One user's module instance: connected and started as inside the host.
struct Instancja {
    // Members go down in reverse order, so start, which is built from polaczenie and raport, is
    // destroyed before either of them. Keep it declared last.
    TPolaczenie polaczenie;
    TRaport raport;
    std::unique_ptr<TStartModulu> start;
    Instancja(const QString& folder, int uzytkownik) {
        const TWynikPolaczenia w = KonfigurujInstalacje(polaczenie, folder, uzytkownik);
        // The checks here are EXPECT_ because gtest's ASSERT_ macros return from the function and
        // so cannot be used in a constructor. After a failed connection the start is still
        // attempted.
        EXPECT_TRUE(w.Udane) << w.Blad.toStdString();
        start = std::make_unique<TStartModulu>(polaczenie, raport);
        EXPECT_EQ(start->Uruchom(), TWynikStartu::Udany) << start->Blad().toStdString();
    }
    // The destructor's body runs before the members are destroyed, so the locks are released while
    // BazaGlowna still exists.
    ~Instancja() { q7::ZwolnijBlokady(&polaczenie.BazaGlowna); }
    TParametry& parametry() { return *start->Parametry(); }
};

class DwajUzytkownicy : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty optional means the environment names no server. GTEST_SKIP then leaves SetUp,
        // and gtest does not run the test body, so the null pointers below are not touched.
        serwer_ = Serwer::zeSrodowiska();
        if (!serwer_) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER is not set: no Firebird test server";
        instalacja_ = std::make_unique<InstalacjaDemo>(6, serwer_);
        // Two users of the office that may work on the same companies.
        auto b = instalacja_->glowna();
        fb::Query q(*b);
        // The exists clause keeps users with at least one row in AD_FIRM_RIGHTS, and the order by
        // ID makes the same two users come up on each run over the same data.
        q.prepare("select u.ID from AD_USERS u where exists (select 1 from AD_FIRM_RIGHTS r where r.USERID = u.ID) "
                  "order by u.ID");
        q.execute();
        QList<int> id;
        while (q.next()) id << int(q.field(0).toInt());
        q.close();
        b->disconnect();
        // Fatal on purpose: id[0] and id[1] are read just below, and a fatal failure in SetUp also
        // keeps the test body from running.
        ASSERT_GE(id.size(), 2);
        pierwszy_ = std::make_unique<Instancja>(instalacja_->folder(), id[0]);
        drugi_ = std::make_unique<Instancja>(instalacja_->folder(), id[1]);
    }

    std::optional<Serwer> serwer_;
    // Declared before the two instances, so it outlives them: drugi_ goes first, then pierwszy_,
    // and the installation whose folder they were opened on goes after both.
    std::unique_ptr<InstalacjaDemo> instalacja_;
    std::unique_ptr<Instancja> pierwszy_, drugi_;
    // One script serves the windows of both users, so its entries mix. A test that counts the
    // questions of one window has to clear wpisy first.
    TPytaniaZastepcze pytania;
};

// Two rounds over one window. First the other user changes the text and this user changes
// something else, so the save goes through without a question; then both change the text, and the
// save has to ask.
TEST_F(DwajUzytkownicy, TheSharedHolidayTextTheOtherSavedStaysUnlessTheUserChangedItTooAndSaidSo) {
    TFrmUstawienia okno(pierwszy_->polaczenie, pierwszy_->parametry(), 2025, &pierwszy_->raport);
    // Replaces the call that would open the company editor with one that opens nothing and reports
    // false.
    okno.OtworzEdycjeFirmy = [](TPolaczenie&, TParametry&, int, int, QWidget*) { return false; };
    // The commit is what lets the first user's connection see the text. ASSERT_TRUE returns from
    // this lambda alone, so the test itself goes on after a failure here.
    const auto zapiszDrugiego = [&](const QString& tekst) {
        ASSERT_TRUE(drugi_->parametry().ZapiszTekst(-1, "TXT_WAKACJE_SKL", tekst));
        drugi_->polaczenie.BazaGlowna.commitRetaining();
    };
    const auto zapisane = [&] { return drugi_->parametry().CzytajTekst(-1, "TXT_WAKACJE_SKL"); };
    uzytkownik::Pokaz(&okno);
    uzytkownik::WybierzZakladke(&okno, QStringLiteral("Parametry e-mail"));
    uzytkownik::KliknijW(uzytkownik::Pole(&okno, QStringLiteral("Adres e-mail:")));
    uzytkownik::Zastap(QStringLiteral("biuro@saldo.pl"));
    // Saved while the first user's window is already open. The spaces at both ends are part of the
    // value and must survive, as the comparison below is exact.
    zapiszDrugiego(" tekst drugiego ");
    uzytkownik::Kliknij(&okno, QStringLiteral("Zapisz"));
    EXPECT_EQ(okno.result(), QDialog::Accepted) << pytania.skrypt.komunikaty().join("|").toStdString();
    EXPECT_EQ(zapisane(), " tekst drugiego ");
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());

    uzytkownik::Pokaz(&okno);
    uzytkownik::WybierzZakladke(&okno, QStringLiteral("Parametry różne"));
    uzytkownik::KliknijW(uzytkownik::Pole(&okno, QStringLiteral("Tekst stosowania wakacji")));
    uzytkownik::Zastap(QStringLiteral("tekst pierwszego"));
    zapiszDrugiego(" nowy tekst drugiego ");
    // The one queued answer is "no" to overwriting the other user's text.
    pytania.skrypt.odpowiedziTakNie = {false};
    uzytkownik::Kliknij(&okno, QStringLiteral("Zapisz"));
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    // The question quotes both versions, the other user's with its outer spaces kept inside the
    // quotation marks, so the user can see what would be lost.
    EXPECT_TRUE(pytania.skrypt.wpisy[0].tekst.contains("„ nowy tekst drugiego ”"));
    EXPECT_TRUE(pytania.skrypt.wpisy[0].tekst.contains("„tekst pierwszego”"));
    EXPECT_EQ(zapisane(), " nowy tekst drugiego ");
}

TEST_F(DwajUzytkownicy, TwoUsersAddingOneNewCompanyMakeOneRowAndKeepEachOthersValues) {
    // A company of the picker without a row of the year, that both may handle.
    TEdycjaFirm szukanie(pierwszy_->polaczenie, 2025);
    // IdFirmy at zero means nothing has been picked yet. The loop keeps the first match, since the
    // first part of its condition fails for later rows once a company is set.
    TPozycjaWyboru wybrana;
    for (const TPozycjaWyboru& p : szukanie.ListaWyboru())
        if (!wybrana.IdFirmy && szukanie.ZnajdzWiersz(p) == 0 && pierwszy_->polaczenie.MaPrawoDoFirmy(p.NrFirmy) &&
            drugi_->polaczenie.MaPrawoDoFirmy(p.NrFirmy))
            wybrana = p;
    if (!wybrana.IdFirmy) GTEST_SKIP() << "the demo office has no company without a roster row for both users";
    // Both windows are prepared before either saves, so both start from a company that has no row
    // for 2025.
    TFrmEdycjaFirm moje(pierwszy_->polaczenie, 2025, 0), jego(drugi_->polaczenie, 2025, 0);
    ASSERT_TRUE(moje.Przygotuj());
    ASSERT_TRUE(jego.Przygotuj());
    uzytkownik::Pokaz(&moje);
    uzytkownik::Pokaz(&jego);
    for (TFrmEdycjaFirm* o : {&moje, &jego})
        uzytkownik::WybierzZListy(uzytkownik::Pole<QComboBox>(o, QStringLiteral("Wybierz firmę i udziałowca:")),
                                  wybrana.Tekst);
    // EMAIL is the one field both users fill in. The VAT day is set by the first user alone and
    // the ZUS day by the second alone, so those two must merge without a question.
    QTest::keyClicks(moje.Linia("EMAIL"), "pierwszy@firma.pl");
    moje.Dzien("TERMIN_VAT")->setValue(12);
    QTest::keyClicks(jego.Linia("EMAIL"), "drugi@firma.pl");
    jego.Dzien("TERMIN_ZUS")->setValue(7);
    uzytkownik::Kliknij(&moje, QStringLiteral("Zapisz"));
    ASSERT_TRUE(moje.Zapisano()) << pytania.skrypt.komunikaty().join("|").toStdString();
    // Drops what the first save may have left in the shared script, so that the count below covers
    // the second save alone.
    pytania.skrypt.wpisy.clear();
    pytania.skrypt.odpowiedziTakNie = {false};
    uzytkownik::Kliknij(&jego, QStringLiteral("Zapisz"));
    ASSERT_TRUE(jego.Zapisano()) << pytania.skrypt.komunikaty().join("|").toStdString();
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_TRUE(pytania.skrypt.wpisy[0].tekst.contains("„pierwszy@firma.pl”"));

    auto b = instalacja_->glowna();
    fb::Query q(*b);
    // Read through the installation's connection instead of either user's, so the result rests on
    // what was committed. Expected: the first user's address, because the second answered "no",
    // VAT day 12 from the first and ZUS day 7 from the second.
    q.prepare("select EMAIL, TERMIN_VAT, TERMIN_ZUS from P7341_ZLD_FIRMY where IDFIRMY = :F and IDUDZIALOWCA = :U "
              "and ROK = 2025");
    q.bind("F", wybrana.IdFirmy);
    q.bind("U", wybrana.IdUdzialowca);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toString(), "pierwszy@firma.pl");
    EXPECT_EQ(q.field(1).toInt(), 12);
    EXPECT_EQ(q.field(2).toInt(), 7);
    EXPECT_FALSE(q.next()) << "one row for the company, shareholder and year";
}

TEST_F(DwajUzytkownicy, ThePickerTakesTheRowsLockAndNamesWhoHoldsIt) {
    // A row of the year the second user made, linked to him only.
    TEdycjaFirm jegoDodanie(drugi_->polaczenie, 2025);
    TPozycjaWyboru wybrana;
    // Takes the first company the second user has the right to. The first user's right is not
    // checked here.
    for (const TPozycjaWyboru& p : jegoDodanie.ListaWyboru())
        if (!wybrana.IdFirmy && drugi_->polaczenie.MaPrawoDoFirmy(p.NrFirmy)) wybrana = p;
    ASSERT_GT(wybrana.IdFirmy, 0);
    jegoDodanie.Wybierz(wybrana);
    TWartosciFirmy w = DomyslneWartosciFirmy();
    w["EMAIL"] = QStringLiteral("jego@firma.pl");
    ASSERT_TRUE(jegoDodanie.Zapisz(w));
    const int id = jegoDodanie.Wiersz().Id;
    // Stands for the second user having the row open: the lock is held through this object until
    // Odblokuj below.
    TBlokada jego(drugi_->polaczenie);
    ASSERT_TRUE(jego.Zablokuj(TBlokada::KluczFirmy(id)));
    TFrmEdycjaFirm okno(pierwszy_->polaczenie, 2025, 0);
    ASSERT_TRUE(okno.Przygotuj());
    uzytkownik::Pokaz(&okno);
    QComboBox* wybierak = uzytkownik::Pole<QComboBox>(&okno, QStringLiteral("Wybierz firmę i udziałowca:"));
    uzytkownik::WybierzZListy(wybierak, wybrana.Tekst);
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].endsWith("przez użytkownika " + drugi_->polaczenie.NazwaUzytkownika + "."))
        << pytania.skrypt.komunikaty()[0].toStdString();
    // The refused pick must leave the window out of edit mode, not just show the message.
    EXPECT_FALSE(okno.Dane().TrybEdycji());
    jego.Odblokuj();
    // The same pick is repeated after the release, so a refusal must not leave the picker stuck on
    // that entry.
    uzytkownik::WybierzZListy(wybierak, wybrana.Tekst);
    EXPECT_TRUE(okno.Dane().TrybEdycji());
    // The roles are now reversed: the open window of the first user holds the row, so the second
    // user's attempt at the same key has to fail.
    TBlokada znowu(drugi_->polaczenie);
    EXPECT_FALSE(znowu.Zablokuj(TBlokada::KluczFirmy(id)));
}

}  // namespace
