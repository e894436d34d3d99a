// The administrator's view of the office: "Obciążenie opiekunów" from "Operacje", a caretaker
// picked there (Enter on his line) filtering the board, the "Opiekun:" filter, and the calendar
// export from the window; on a copy of the demo installation.
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/WidokUzytkownika.h"

#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"
#include "module/uInit.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/TICalendar.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TSiatka.h"
#include "tests/ui/KopiaDemo.h"
#include "tests/wspolne/JakUzytkownik.h"
#include "ui/UFrmObciazenie.h"
#include "ui/uGeometriaOkna.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// Drives the main window as an administrator over a private copy of the demo installation, with
// the day fixed so that the board opens on February 2025. `SetUp` makes the copy and the
// connection settings, and `pokaz` shows the window and waits until it has connected; only then
// can a test choose from "Operacje". The workload window is modal, so its part is played by a
// callback queued before the menu call, which hands the chosen caretaker and his row count back
// for comparison with the board. The export is checked by reading the written file back.
const QDate DzienDemo(2025, 3, 15);

class Obciazenie : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats are remembered before the module's own replace them, so that `TearDown` can
        // put them back for the tests that follow.
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        host_ = katalog_.path() + QStringLiteral("/");
        uitest::KopiujDemo(uitest::WzorDemo(6, DzienDemo), host_);
        p_ = std::make_unique<TPolaczenie>();
        p_->SciezkaHosta = host_;
        p_->SciezkaModulu = host_ + QStringLiteral("Moduly/P7341/libP7341.so");
        TKonfiguracja k;
        k.Nazwa = QStringLiteral("Demo");
        k.Sciezka = host_ + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej);
        k.StringPolaczenia = k.Sciezka;
        // A fatal failure here skips the test body, but `TearDown` still runs and restores the
        // formats.
        ASSERT_TRUE(p_->Konfiguruj(k, 1, 1));
    }
    void TearDown() override { zapamietane_.Przywroc(); }

    // The demo refreshed February 2025, the month before its day.
    void pokaz(TMainWindowFrm& okno) {
        // The day has to be set before the window is shown, as its start sequence chooses the
        // period from it.
        okno.UstawDzis(DzienDemo);
        okno.show();
        QElapsedTimer t;
        // The wait also ends when the window closes itself or after 30 seconds, so a failed start
        // fails the test instead of hanging it.
        t.start();
        while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(okno.Polaczono());
    }

    // Declared first and so destroyed last: the folder is removed only after the connection to the
    // databases in it is gone.
    QTemporaryDir katalog_;
    QString host_;
    std::unique_ptr<TPolaczenie> p_;
    TPytaniaZastepcze pytania_;
    TEkranyZastepcze ekrany_{{QRect(0, 0, 1920, 1080)}};
    TQ7FormatySystemowe zapamietane_;
};

TEST_F(Obciazenie, OpiekunWybranyEnteremFiltrujeTablice) {
    TMainWindowFrm okno(*p_, nullptr);
    pokaz(okno);
    ASSERT_TRUE(p_->CzyAdmin);
    QComboBox* filtr = testy::PoleEtykiety<QComboBox>(okno, "Opiekun:");
    ASSERT_TRUE(filtr->isVisible());
    // The first entry stands for everybody, so more than two entries means at least two
    // caretakers, and choosing one can narrow the board.
    ASSERT_GT(filtr->count(), 2) << "the demo has several caretakers";
    const int wszystkie = okno.Siatka()->IleWierszy();
    ASSERT_GT(wszystkie, 0);

    // Inside the modal window: its lines, then Enter on the line with the fewest rows.
    int wybrany = 0, jegoWiersze = 0, linii = 0;
    // Queued first, because the menu call below blocks in the modal window's event loop, and that
    // loop is what runs this callback. Each early exit closes the window, otherwise the test would
    // never return.
    QTimer::singleShot(0, [&] {
        auto* o = qobject_cast<TFrmObciazenie*>(QApplication::activeModalWidget());
        if (!o) {
            ADD_FAILURE() << "no workload window";
            if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
            return;
        }
        QTableWidget* t = uzytkownik::Jedyny<QTableWidget>(o);
        if (!t) {
            o->reject();
            return;
        }
        linii = t->rowCount();
        // The second column sorted upwards with clicks on its header, then a click on the first line.
        QHeaderView* naglowek = t->horizontalHeader();
        // Two clicks are enough: one brings the sorting to the column, a second turns the order if
        // it came out descending. The loop stops as soon as the order is right.
        for (int i = 0;
             i < 2 && !(naglowek->sortIndicatorSection() == 1 && naglowek->sortIndicatorOrder() == Qt::AscendingOrder);
             ++i)
            QTest::mouseClick(
                naglowek->viewport(), Qt::LeftButton, Qt::NoModifier,
                QPoint(naglowek->sectionViewportPosition(1) + naglowek->sectionSize(1) / 2, naglowek->height() / 2));
        EXPECT_EQ(naglowek->sortIndicatorOrder(), Qt::AscendingOrder);
        uzytkownik::KliknijWiersz(t, 0);
        // The caretaker's id is kept in the user data of the first cell; the second cell shows how
        // many rows he has.
        wybrany = t->item(0, 0)->data(Qt::UserRole).toInt();
        jegoWiersze = t->item(0, 1)->data(Qt::DisplayRole).toInt();
        EXPECT_EQ(uzytkownik::Fokus(), t) << "the table has the focus";
        uzytkownik::Klawisz(Qt::Key_Return);
        if (o->isVisible()) {
            ADD_FAILURE() << "Enter did not close the window";
            o->reject();
        }
    });
    testy::WybierzZMenu(okno, "Operacje", "Obciążenie opiekunów");
    QApplication::processEvents();
    // The filter has one entry more than the table has lines, the one for everybody: four entries
    // go with three lines.
    EXPECT_EQ(linii, filtr->count() - 1) << "a line per caretaker of the year";
    ASSERT_GT(wybrany, 0);
    EXPECT_EQ(filtr->currentData().toInt(), wybrany);
    // The filtered board must hold exactly the number of rows that the workload window gave for
    // this caretaker.
    EXPECT_EQ(okno.Siatka()->IleWierszy(), jegoWiersze);
    EXPECT_LT(jegoWiersze, wszystkie);

    // Back to everybody's rows.
    filtr->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(okno.Siatka()->IleWierszy(), wszystkie);
    okno.close();
}

TEST_F(Obciazenie, EksportTerminowZOkna) {
    TMainWindowFrm okno(*p_, nullptr);
    pokaz(okno);
    const QString plik = katalog_.filePath(QStringLiteral("terminy.ics"));
    // The question for a file name takes its answer from this list, so the path has to be there
    // before the command runs.
    pytania_.skrypt.plikiDoZapisu << plik;
    testy::WybierzZMenu(okno, "Operacje", "Eksport terminów do kalendarza (iCalendar)");
    QApplication::processEvents();
    const QStringList k = pytania_.skrypt.komunikaty();
    ASSERT_FALSE(k.isEmpty());
    EXPECT_TRUE(k.last().startsWith(QStringLiteral("Zapisano terminy"))) << k.last().toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString blad;
    // The file is parsed rather than compared as text: it must read without an error and hold at
    // least one event.
    const auto zdarzenia = TICalendar::Czytaj(f.readAll(), &blad);
    EXPECT_TRUE(blad.isEmpty()) << blad.toStdString();
    EXPECT_FALSE(zdarzenia.empty()) << "the demo's month has open obligations";
    // The board is as it was.
    EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
    okno.close();
}

}  // namespace
