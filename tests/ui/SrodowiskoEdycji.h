// A host main database and the current company's database in a temporary folder (embedded), the
// module started as the main window starts it, writers of companies, shareholders, ledger rows and
// tasks, and a helper that acts on the modal window a command opens.
#pragma once

#include "platform/pytania/Pytania.h"
#include "hostapi/Q7Runtime.h"
#include "hostsim/schema/SchematHosta.h"
#include "tests/wspolne/WstawWiersz.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"
#include "ui/uGeometriaOkna.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// Texts in failure messages as they read, not as arrays of characters.
inline void PrintTo(const QString& tekst, std::ostream* os) { *os << '"' << tekst.toStdString() << '"'; }

namespace edycjatest {

using testy::Wartosci;
using testy::wstaw;

class Srodowisko {
    // The formats the module sets while it runs (ISO dates, decimal comma), put back after.
    struct FormatyModulu {
        q7::FormatySystemowe poprzednie = q7::Formaty();
        FormatyModulu() {
            q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"),
                             QStringLiteral("yyyy-mm-dd")};
        }
        ~FormatyModulu() { q7::Formaty() = poprzednie; }
    } formaty_;
    QTemporaryDir katalog_;
    // A screen on which every window has its design size (the offscreen platform's own is
    // 800 × 600); a test of a smaller one sets its own.
    tavik::TEkranyZastepcze ekrany_{{QRect(0, 0, 1920, 1200)}};

public:
    Srodowisko() {
        EXPECT_TRUE(katalog_.isValid());
        {
            fb::Database b;
            b.create(sciezka());
            schemat::utworzBazeGlowna(b);
            wstaw(b, QStringLiteral("AD_USERS"), {{"ID", 1}, {"NAME", "Anna Księgowa"}, {"ISADMIN", "T"}});
            b.disconnect();
        }
        {
            // The host's current company, as the start opens it.
            fb::Database b;
            b.create(katalog_.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(1));
            schemat::utworzBazeFirmy(b);
            b.disconnect();
        }
        polaczenie.Baza.StringPolaczenia = sciezka();
        polaczenie.Baza.Uzytkownik = QStringLiteral("SYSDBA");
        polaczenie.IdUzytkownika = 1;
        polaczenie.NumerFirmy = 1;
        EXPECT_EQ(start.Uruchom(), tavik::TWynikStartu::Udany) << start.Blad().toStdString();
        parametry = start.Parametry();
    }

    QString sciezka() const { return katalog_.path() + QStringLiteral("/BREVIK.FDB"); }
    fb::Database& baza() { return polaczenie.BazaGlowna; }

    void firma(int id, const QString& skrocona, const QString& pelna) {
        wstaw(baza(), QStringLiteral("AD_FIRMS"), {{"ID", id}, {"NUMBER", id}, {"SHORTNAME", skrocona}, {"FULLNAME", pelna}});
    }
    void udzialowiec(int id, const QString& nazwisko, const QString& imie) {
        wstaw(baza(), QStringLiteral("Q7_UDZIALOWCY"),
              {{"ID", id}, {"LATA_KALEND_ID", 1}, {"NAZWISKO", nazwisko}, {"IMIE_PIERWSZE", imie}});
    }

    // A ledger row with the given columns (the others null); returns its id.
    int wiersz(int idFirmy, int idUdzialowca, int rok, int miesiac, Wartosci inne = {}) {
        const int id = int(baza().generatorValue(QStringLiteral("P7341_ZLD_DANE_GEN")));
        QStringList kolumny = {"ID", "IDFIRMY", "IDUDZIALOWCA", "ROK", "MIESIAC", "LOG_IDUSER_ZM"};
        for (const auto& [k, v] : inne) kolumny << QLatin1String(k);
        QStringList parametry;
        for (const QString& k : kolumny) parametry << QLatin1Char(':') + k;
        fb::Query q(baza());
        q.prepare(QStringLiteral("insert into P7341_ZLD_DANE (%1) values (%2)")
                      .arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        q.bind(QStringLiteral("ID"), id);
        q.bind(QStringLiteral("IDFIRMY"), idFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), idUdzialowca);
        q.bind(QStringLiteral("ROK"), rok);
        q.bind(QStringLiteral("MIESIAC"), miesiac);
        q.bind(QStringLiteral("LOG_IDUSER_ZM"), 9);
        for (const auto& [k, v] : inne) q.bind(QLatin1String(k), v);
        q.execute();
        baza().commitRetaining();
        return id;
    }
    fb::Value kolumna(int id, const QString& k) {
        return fb::scalar(baza(), QStringLiteral("select %1 from P7341_ZLD_DANE where ID = :ID").arg(k), {{"ID", id}});
    }

    // A task of a ledger row; returns its id.
    int zadanie(int idDane, const QString& nazwa, int check, int sort) {
        const int id = int(baza().generatorValue(QStringLiteral("P7341_ZLD_LISTA_GEN")));
        fb::exec(baza(),
                 QStringLiteral("insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, "
                                "\"SORT\") values (:ID, :ID_DANE, :NAZWA, :C, :ZMIENIL, :DATA_ZMIANY, :S)"),
                 {{"ID", id}, {"ID_DANE", idDane}, {"NAZWA", nazwa}, {"C", check}, {"ZMIENIL", "Ktoś Inny"},
                  {"DATA_ZMIANY", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}, {"S", sort}});
        baza().commitRetaining();
        return id;
    }
    struct Zadanie {
        int id;
        QString nazwa;
        int check;
        int sort;
        QString zmienil;
        bool operator==(const Zadanie&) const = default;
    };
    // The stored tasks of a row in SORT order.
    QList<Zadanie> zadania(int idDane) {
        QList<Zadanie> wynik;
        fb::Query q(baza());
        q.prepare(QStringLiteral("select ID, NAZWA, \"CHECK\", \"SORT\", ZMIENIL from P7341_ZLD_LISTA "
                                 "where ID_DANE = :ID order by \"SORT\""));
        q.bind(QStringLiteral("ID"), idDane);
        q.execute();
        while (q.next())
            wynik.append({int(q.field(0).toInt()), q.field(1).toString(), int(q.field(2).toInt()),
                          int(q.field(3).toInt()), q.field(4).toString()});
        return wynik;
    }

    tavik::TPolaczenie polaczenie;
    tavik::TRaport raport;
    tavik::TStartModulu start{polaczenie, raport};
    tavik::TParametry* parametry = nullptr;  // the start's
};

// Runs `akcja` on the modal window of type T as soon as it is shown (inside the nested loop of
// its exec()). Fails the test when no such window comes up within the attempts.
template <class T>
void gdyOtwarte(std::function<void(T&)> akcja, int proby = 300) {
    QTimer::singleShot(5, [akcja, proby] {
        if (auto* okno = qobject_cast<T*>(QApplication::activeModalWidget())) {
            akcja(*okno);
            return;
        }
        if (proby <= 0) {
            ADD_FAILURE() << "no modal window of the expected kind was shown";
            return;
        }
        gdyOtwarte<T>(akcja, proby - 1);
    });
}

}  // namespace edycjatest
