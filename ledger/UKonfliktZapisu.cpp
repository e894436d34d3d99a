/*
 * Supplies the parts of a save-conflict question: a comparison of two database values, a rendering
 * of a value as short text, and a function object that asks. The rendered texts go into the
 * conflict record, and the question is composed from that record as it stands. Nothing is
 * remembered between calls.
 */
#include "ledger/UKonfliktZapisu.h"

#include "platform/pytania/Zglaszanie.h"

#include <QDate>

namespace tavik {

namespace {

constexpr int NajdluzszyTekst = 200;

bool liczba(fb::Value::Kind k) {
    return k == fb::Value::Kind::Integer || k == fb::Value::Kind::Decimal || k == fb::Value::Kind::Double ||
           k == fb::Value::Kind::Boolean;
}

}  // namespace

QString PytanieOKonflikt(const TKonfliktZapisu& k) {
    // All three texts go into one arg call, which fills the places at once; chained calls would
    // also replace a %2 typed inside a user's value.
    return QStringLiteral("Pole „%1” zmienił w tym czasie inny użytkownik.\r\n\r\nZapisana wartość: %2\r\nTwoja "
                          "wartość: %3\r\n\r\nCzy zastąpić zapisaną wartość Twoją?")
        .arg(k.Pole, k.Zapisana, k.Twoja);
}

TRozstrzygniecieKonfliktu PytajOKonflikt(TZglaszanie& zglaszanie) {
    // The function holds a reference, so zglaszanie must outlive every copy of it.
    return [&zglaszanie](const TKonfliktZapisu& konflikt) {
        return zglaszanie.TakNie(QStringLiteral("Potwierdzenie"), PytanieOKonflikt(konflikt));
    };
}

QString TekstDoPytania(const QString& tekst) {
    if (tekst.isEmpty()) return QStringLiteral("(puste)");
    QString t = tekst;
    // CRLF goes first, so a line break becomes one space and leaves no stray carriage return.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (t.size() > NajdluzszyTekst) t = t.left(NajdluzszyTekst) + QStringLiteral("…");
    return QStringLiteral("„") + t + QStringLiteral("”");
}

QString TekstDoPytania(const fb::Value& v) {
    if (v.isNull()) return QStringLiteral("(puste)");
    switch (v.kind()) {
    case fb::Value::Kind::Text:
    case fb::Value::Kind::Blob: return TekstDoPytania(v.toString());
    case fb::Value::Kind::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default: return v.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    }
}

bool TakieSame(const fb::Value& a, const fb::Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (liczba(a.kind()) && liczba(b.kind())) {
        // One Double brings both sides to double; otherwise exact decimals are compared, so 1.5
        // equals 1.50.
        if (a.kind() == fb::Value::Kind::Double || b.kind() == fb::Value::Kind::Double)
            return a.toDouble() == b.toDouble();
        return a.toDecimal() == b.toDecimal();
    }
    if (a.kind() == fb::Value::Kind::Date || b.kind() == fb::Value::Kind::Date) return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}

}  // namespace tavik
