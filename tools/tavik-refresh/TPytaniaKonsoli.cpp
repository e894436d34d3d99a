/*
 * Answers the module's questions without waiting for input and prints its messages and progress as
 * single lines. Message texts pass through ZRodzajem, which flattens them and labels their kind.
 * The progress bar keeps position, maximum and caption between calls, and prints when the caption
 * changes or another tenth is reached.
 */
#include "tools/tavik-refresh/TPytaniaKonsoli.h"

namespace tavik {

QString TPytaniaKonsoli::JednaLinia(const QString& tekst) {
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Also trims the ends and collapses runs of blanks: "A\r\n\r\n  B" becomes "A B".
    return t.simplified();
}

QString TPytaniaKonsoli::ZRodzajem(Ikona ikona, const QString& tekst) {
    const char* rodzaj = ikona == Ikona::Blad ? "Błąd" : ikona == Ikona::Ostrzezenie ? "Ostrzeżenie" : "Komunikat";
    const QString przedrostek = QString::fromUtf8(rodzaj) + QStringLiteral(": ");
    const QString linia = JednaLinia(tekst);
    // Compared after flattening, so leading blanks or line breaks cannot hide a prefix that is
    // already there.
    return linia.startsWith(przedrostek) ? linia : przedrostek + linia;
}

void TPytaniaKonsoli::Komunikat(const QString& tekst, Ikona ikona) {
    ++komunikaty_;
    wyjscie_ << ZRodzajem(ikona, tekst) << Qt::endl;
}

// The caller's default answer is ignored, even when it is Yes.
bool TPytaniaKonsoli::TakNie(const QString& tytul, const QString& tekst, bool) {
    wyjscie_ << tytul << ": " << JednaLinia(tekst) << " -> Nie" << Qt::endl;
    return false;
}

QString TPytaniaKonsoli::PlikDoZapisu(const QString&, const QString&, const QString&, const QString&, bool) {
    return QString();
}

QStringList TPytaniaKonsoli::PlikiDoOtwarcia(const QString&, const QString&, bool, const QString&) { return {}; }

void TPasekKonsoli::UstawMaksimum(int maksimum) {
    maksimum_ = maksimum;
    pozycja_ = 0;
    ostatniaDziesiata_ = 0;
}

void TPasekKonsoli::UstawPozycje(int pozycja) {
    pozycja_ = pozycja;
    if (pozycja <= 0) return;  // the start is shown with its caption
    // With a maximum of 200, position 19 gives 0 and prints nothing, 20 gives 1 and prints, 200
    // gives 10. A maximum of 0 counts as 10, which avoids dividing by zero.
    const int dziesiata = maksimum_ > 0 ? pozycja * 10 / maksimum_ : 10;
    if (dziesiata != ostatniaDziesiata_) {
        ostatniaDziesiata_ = dziesiata;
        wypisz();
    }
}

void TPasekKonsoli::UstawOpis(const QString& opis) {
    opis_ = opis;
    wypisz();
}

void TPasekKonsoli::wypisz() {
    if (opis_.trimmed().isEmpty()) return;
    wyjscie_ << QStringLiteral("[%1/%2] ").arg(pozycja_, 5).arg(maksimum_) << opis_.trimmed() << Qt::endl;
}

}  // namespace tavik
