// Shared pieces of the grid tests: a small banded definition that has every kind of band and
// column, its rows, and a row of fields for the colouring rules.
#pragma once

#include "platform/widgets/TSiatka.h"

#include <QHash>

namespace tavik::testy {

// Bands: "A" fixed, keeps its columns; "B" keeps its columns; "C" and "D" let columns move
// between them. Column "b3" is not offered for customization, "c2" and "d2" are hidden.
inline TDefinicjaSiatki MalaDefinicja() {
    TDefinicjaSiatki d;
    auto pasmo = [&](const char* n, bool przypiete, bool tylkoWlasne) {
        TPasmoSiatki p;
        p.Nazwa = p.Naglowek = QString::fromLatin1(n);
        p.Przypiete = przypiete;
        p.TylkoWlasneKolumny = tylkoWlasne;
        d.Pasma.append(p);
    };
    auto kol = [&](const char* n, const char* pasmo, const char* pole, TRodzajEdytora e, int szer,
                   bool widoczna = true) -> TKolumnaSiatki& {
        TKolumnaSiatki k;
        k.Nazwa = QString::fromLatin1(n);
        k.Naglowek = QStringLiteral("Kolumna ") + k.Nazwa;
        k.Pasmo = QString::fromLatin1(pasmo);
        k.Pole = QString::fromLatin1(pole);
        k.Edytor = e;
        k.Szerokosc = szer;
        k.Widoczna = widoczna;
        d.Kolumny.append(k);
        return d.Kolumny.last();
    };
    pasmo("A", true, true);
    pasmo("B", false, true);
    pasmo("C", false, false);
    pasmo("D", false, false);
    kol("a1", "A", "ID", TRodzajEdytora::Tekst, 50);
    kol("a2", "A", "NAZWA", TRodzajEdytora::Tekst, 120);
    kol("b1", "B", "RODZAJ", TRodzajEdytora::ListaObrazkow, 70).Pozycje = {
        {0, QStringLiteral("Zeta"), {}}, {1, QStringLiteral("alfa"), {}}, {2, QStringLiteral("Beta"), {}}};
    kol("b2", "B", "KWOTA", TRodzajEdytora::Liczba, 80).Format = QStringLiteral("0.00");
    kol("b3", "B", "FLAGA", TRodzajEdytora::Tekst, 40, false).DoDostosowania = false;
    kol("c1", "C", "ZNAK", TRodzajEdytora::PoleWyboru, 40);
    kol("c2", "C", "DATA", TRodzajEdytora::Data, 80, false);
    kol("d1", "D", "CZAS", TRodzajEdytora::DataCzas, 120);
    kol("d2", "D", "UWAGI", TRodzajEdytora::Memo, 100, false);
    return d;
}

struct TWierszTestowy {
    int Id;
    QString Nazwa;
    int Rodzaj;
    double Kwota;
};

inline TDaneSiatki MaleDane(const QList<TWierszTestowy>& wiersze) {
    TDaneSiatki dane;
    dane.Pola = {QStringLiteral("ID"), QStringLiteral("NAZWA"), QStringLiteral("RODZAJ"), QStringLiteral("KWOTA"),
                 QStringLiteral("FLAGA"), QStringLiteral("ZNAK"), QStringLiteral("DATA"), QStringLiteral("CZAS"),
                 QStringLiteral("UWAGI")};
    for (const TWierszTestowy& w : wiersze)
        dane.Wiersze.push_back({w.Id, w.Nazwa, w.Rodzaj, w.Kwota, 1, w.Id % 2, QDate(2025, 5, w.Id % 28 + 1),
                                QDateTime(QDate(2025, 5, 1), QTime(8, w.Id % 60)), QStringLiteral("a\nb")});
    return dane;
}

// Fields by name for the colouring rules.
class TPolaTestowe final : public TPolaWiersza {
public:
    explicit TPolaTestowe(QHash<QString, QVariant> pola) : pola_(std::move(pola)) {}
    QVariant Pole(const QString& nazwa) const override { return pola_.value(nazwa); }
    QHash<QString, QVariant>& Pola() { return pola_; }

private:
    QHash<QString, QVariant> pola_;
};

}  // namespace tavik::testy
