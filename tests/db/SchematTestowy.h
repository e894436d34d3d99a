// Helpers of the schema and settings tests: fresh databases, a description of a database's
// module schema read from the system tables, and the expected schema written out on its own,
// apart from the upgrade code, so that a wrong name, type or order in either shows up.
#pragma once

#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace schemat_test {

// A fresh embedded WIN1250 database in a temporary folder, with the host's lock table, opened
// as the main database of a connection object.
class TBazaTestowa {
public:
    TBazaTestowa();
    fb::Database& baza() { return polaczenie.BazaGlowna; }
    const QString& sciezka() const { return sciezka_; }
    // A second connection object on the same file, as another module instance would have.
    std::unique_ptr<tavik::TPolaczenie> drugiePolaczenie();

private:
    QTemporaryDir katalog_;
    QString sciezka_;

public:
    tavik::TPolaczenie polaczenie;
};

// The host's lock table, as the host's database has it.
void UtworzSemafory(fb::Database& baza);

// The module's schema of a database, one line per fact, in a fixed order: its tables with
// their columns (name and type in table order), their indexes (kind and columns) and the
// module's generators.
std::string OpisSchematu(fb::Database& baza);
// The same description made from the expected column tables for the current version.
// `bezKroku4`: as left when step 4 was skipped (no step-4 columns, no sent-mail log).
std::string OczekiwanyOpis(bool bezKroku4 = false);
// Columns of one table in table order, as "NAME TYPE" lines.
QStringList KolumnyTabeli(fb::Database& baza, const QString& tabela);

// Creates one module table with the expected columns brought by the steps up to `wersja`,
// and its generator; commits unless told not to (as another user in the middle of creating it).
void UtworzTabele(fb::Database& baza, const QString& tabela, int wersja, bool zatwierdz = true);
// Builds the schema as the module left it at `wersja` (tables, generators, the checklist index
// of step 8, the indexes of steps 12 and 13) and stores that version. With `indeksyRosnace`
// the four indexes are there as plain ascending indexes, as an older build could leave them.
void ZbudujWersje(fb::Database& baza, int wersja, bool indeksyRosnace = false);

// Generator value without changing it.
int64_t Generator(fb::Database& baza, const QString& nazwa);
int64_t LiczbaWierszy(fb::Database& baza, const QString& tabela);
QStringList TabeleModulu(fb::Database& baza);

// Records what the progress reporter shows.
class TPasekZapis : public tavik::TRaport::Pasek {
public:
    void UstawMaksimum(int m) override { zdarzenia << QStringLiteral("max %1").arg(m); }
    void UstawPozycje(int p) override { pozycje << p; }
    void UstawSzczyt(int) override {}
    void UstawOpis(const QString& o) override { zdarzenia << QStringLiteral("opis ") + o; }
    QStringList zdarzenia;
    QList<int> pozycje;
};

std::string s(const QString& tekst);
std::string s(const QStringList& linie);

}  // namespace schemat_test
