// The file dialogs of the default prompts service: the filter texts they offer, the files they
// give back, and the file list's sizes and dates in the module's locale; no box at all while
// the program is ending.
#include "platform/pytania/Pytania.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QAbstractProxyModel>
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace tavik {
namespace {

// Runs `wOknie` on the file dialog the service shows, from inside the dialog's own event loop;
// a dialog still open afterwards is cancelled.
void przyOknie(std::function<void(QFileDialog&)> wOknie) {
    QTimer::singleShot(0, qApp, [wOknie] {
        auto* okno = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!okno) {
            ADD_FAILURE() << "no file dialog shown";
            if (QWidget* inne = QApplication::activeModalWidget()) inne->close();
            return;
        }
        wOknie(*okno);
        if (okno->isVisible()) okno->reject();
    });
}

// Qt's file dialog keeps its history and column widths in the user's settings: the tests keep
// theirs in a folder of their own, starting from Qt's defaults.
class OknaPlikow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ustawienia_ = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ustawienia_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ustawienia_->path());
    }
    static void TearDownTestSuite() {
        delete ustawienia_;
        ustawienia_ = nullptr;
    }
    static QTemporaryDir* ustawienia_;
};
QTemporaryDir* OknaPlikow::ustawienia_ = nullptr;

void zapisz(const QString& plik, qsizetype bajty) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bajty, 'x'));
}

TEST_F(OknaPlikow, FiltrPokazujeWzorceRaz) {
    struct Przypadek {
        const char* filtr;
        QStringList widziane;
    };
    const Przypadek przypadki[] = {
        {"Pliki excel(*.xlsx)|*.xlsx", {"Pliki excel(*.xlsx)"}},
        {"Pliki excel|*.xlsx", {"Pliki excel (*.xlsx)"}},
        {"Pliki tekstowe|*.txt;*.csv|Wszystkie pliki (*.*)|*.*",
         {"Pliki tekstowe (*.txt *.csv)", "Wszystkie pliki (*.*)"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.filtr);
        QStringList widziane;
        przyOknie([&](QFileDialog& okno) { widziane = okno.nameFilters(); });
        EXPECT_EQ(Pytania().PlikDoZapisu(QStringLiteral("Eksport"), QString::fromUtf8(p.filtr),
                                         QStringLiteral("Tavik.xlsx")),
                  QString())
            << "cancelled";
        EXPECT_EQ(widziane, p.widziane);
    }
}

TEST_F(OknaPlikow, DajaWybranePliki) {
    QTemporaryDir katalog;
    zapisz(katalog.filePath("a.txt"), 1);
    zapisz(katalog.filePath("b.txt"), 1);

    QString tytul;
    przyOknie([&](QFileDialog& okno) {
        tytul = okno.windowTitle();
        okno.setDirectory(katalog.path());
        okno.selectFile(QStringLiteral("nowy.xlsx"));
        static_cast<QDialog&>(okno).accept();  // the dialog's own checks run
    });
    EXPECT_EQ(Pytania().PlikDoZapisu(QStringLiteral("Eksport do excela"), QStringLiteral("Pliki excel|*.xlsx"),
                                     QStringLiteral("Tavik.xlsx")),
              katalog.filePath("nowy.xlsx"));
    EXPECT_EQ(tytul, QStringLiteral("Eksport do excela"));

    for (const bool wiele : {true, false}) {
        SCOPED_TRACE(wiele);
        przyOknie([&](QFileDialog& okno) {
            okno.setDirectory(katalog.path());
            okno.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(wiele ? QStringLiteral("\"a.txt\" \"b.txt\"") : QStringLiteral("b.txt"));
            static_cast<QDialog&>(okno).accept();  // the dialog's own checks run
        });
        const QStringList wybrane = Pytania().PlikiDoOtwarcia(QStringLiteral("Załączniki"),
                                                              QStringLiteral("Pliki|*.txt"), wiele);
        const QStringList oczekiwane = wiele ? QStringList{katalog.filePath("a.txt"), katalog.filePath("b.txt")}
                                             : QStringList{katalog.filePath("b.txt")};
        EXPECT_EQ(wybrane, oczekiwane);
    }
}

TEST_F(OknaPlikow, RozmiarIDataWJezykuModulu) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("zestawienie.xlsx");
    zapisz(plik, 1536);
    const QDateTime zmiana(QDate(2026, 10, 5), QTime(14, 30));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(zmiana, QFileDevice::FileModificationTime));
    }
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    QString data, rozmiar;
    przyOknie([&](QFileDialog& okno) {
        okno.setDirectory(katalog.path());
        const QAbstractProxyModel* lista = okno.proxyModel();
        ASSERT_NE(lista, nullptr);
        auto* pliki = qobject_cast<QFileSystemModel*>(lista->sourceModel());
        ASSERT_NE(pliki, nullptr);
        QSignalSpy wczytano(pliki, &QFileSystemModel::directoryLoaded);
        const QModelIndex zrodlo = pliki->index(plik);
        if (pliki->rowCount(zrodlo.parent()) == 0) wczytano.wait();
        data = lista->mapFromSource(pliki->index(plik, 3)).data().toString();
        rozmiar = lista->mapFromSource(pliki->index(plik, 1)).data().toString();
        // The whole date fits its column.
        const auto* widok = okno.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(widok, nullptr);
        EXPECT_GE(widok->header()->sectionSize(3),
                  widok->sizeHintForIndex(lista->mapFromSource(pliki->index(plik, 3))).width());
    });
    Pytania().PlikDoZapisu(QStringLiteral("Eksport"), QStringLiteral("Pliki excel|*.xlsx"), QString());
    QLocale::setDefault(poprzedni);

    EXPECT_EQ(data, QStringLiteral("2026-10-05 14:30"));
    EXPECT_TRUE(rozmiar.startsWith(QStringLiteral("1,5"))) << rozmiar.toStdString();
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

// A program ended from outside closes its windows: a box opened on the way would wait for an
// answer nobody gives. Every kind of prompt is then answered at once, as "no" or "cancel".
TEST(PytaniaPrzyZakonczeniu, ZadneOknoNieCzekaNaOdpowiedz) {
    int pokazane = 0;
    QTimer straznik;
    QObject::connect(&straznik, &QTimer::timeout, [&] {
        if (QWidget* okno = QApplication::activeModalWidget()) {
            ++pokazane;
            okno->close();
        }
    });
    straznik.start(200);
    ZadajZakonczenia(SIGTERM);
    Pytania().Komunikat(QStringLiteral("Nie udało się zapisać układu."), TPytania::Ikona::Blad);
    EXPECT_FALSE(Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Zapisać zmiany?")));
    EXPECT_TRUE(Pytania().PlikDoZapisu(QStringLiteral("Eksport"), QStringLiteral("Pliki excel(*.xlsx)|*.xlsx"),
                                       QStringLiteral("Tavik.xlsx"))
                    .isEmpty());
    EXPECT_TRUE(Pytania().PlikiDoOtwarcia(QStringLiteral("Załączniki"), QStringLiteral("Wszystkie|*.*"), true).isEmpty());
    ZadajZakonczenia(0);
    EXPECT_EQ(pokazane, 0);

    // Without the end asked for, the box is there again.
    QTimer::singleShot(0, qApp, [&] {
        if (QWidget* okno = QApplication::activeModalWidget()) {
            ++pokazane;
            okno->close();
        }
    });
    Pytania().Komunikat(QStringLiteral("Zapisano."));
    EXPECT_EQ(pokazane, 1);
}

// A question whose "Tak" repeats something already done has "Nie" as its default: Enter (the
// user's path) answers no; the buttons are Polish.
TEST(PytaniaDomyslnieNie, EnterOdpowiadaNie) {
    QStringList przyciski;
    QTimer::singleShot(0, qApp, [&] {
        auto* okno = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(okno, nullptr);
        for (QAbstractButton* b : okno->buttons()) przyciski << b->text();
        EXPECT_EQ(okno->defaultButton() ? okno->defaultButton()->text() : QString(), QStringLiteral("Nie"));
        QTest::keyClick(okno, Qt::Key_Return);
    });
    EXPECT_FALSE(Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                                              QStringLiteral("E-mail wysłano już do 2 z 3 firm. Wysłać ponownie?")));
    przyciski.sort();
    EXPECT_EQ(przyciski, (QStringList{QStringLiteral("Nie"), QStringLiteral("Tak")}));
}

}  // namespace
}  // namespace tavik

using namespace tavik;

namespace {

// Answers the box that comes up with a key into its focused button, after noting the box's
// buttons and which of them is the default.
struct OdpowiedzKlawiszem {
    QStringList przyciski;
    QString domyslny;
    explicit OdpowiedzKlawiszem(int klawisz) {
        QTimer::singleShot(0, qApp, [this, klawisz] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) przyciski << b->text();
            przyciski.sort();
            if (box->defaultButton()) domyslny = box->defaultButton()->text();
            QWidget* fokus = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(fokus, Qt::Key(klawisz));
        });
    }
};

}  // namespace

TEST(PytaniaOkien, TakNieDefaultsToNieAndEnterAloneConfirmsNothing) {
    {
        OdpowiedzKlawiszem enter(Qt::Key_Return);
        EXPECT_FALSE(Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy usunąć?")));
        EXPECT_EQ(enter.przyciski, QStringList({"Nie", "Tak"}));
        EXPECT_EQ(enter.domyslny, "Nie");
    }
    {
        OdpowiedzKlawiszem escape(Qt::Key_Escape);
        EXPECT_FALSE(Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy usunąć?"), true));
        EXPECT_EQ(escape.domyslny, "Tak");
    }
    {
        OdpowiedzKlawiszem enter(Qt::Key_Return);
        EXPECT_TRUE(Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Czy wysłać?"), true));
    }
}

TEST(PytaniaOkien, ZapisacZmianyOffersTakNieAnulujWithTakTheDefaultAndEscapeForAnuluj) {
    {
        OdpowiedzKlawiszem enter(Qt::Key_Return);
        EXPECT_EQ(Pytania().ZapisacZmiany(), TPytania::Odpowiedz::Tak);
        EXPECT_EQ(enter.przyciski, QStringList({"Anuluj", "Nie", "Tak"}));
        EXPECT_EQ(enter.domyslny, "Tak");
    }
    OdpowiedzKlawiszem escape(Qt::Key_Escape);
    EXPECT_EQ(Pytania().ZapisacZmiany(), TPytania::Odpowiedz::Anuluj);
}
