/*
 * Chooses which prompt service answers and supplies two that need no window. Pytania() consults
 * two unowned pointers: the installed service wins over the default, and a log-only one stands in
 * when both are null. The scripted service appends an entry to wpisy on each prompt, then takes
 * the answer from the queue of that kind, so a test fills the queues first and reads the entries
 * afterwards.
 */
#include "platform/pytania/Pytania.h"

namespace tavik {

namespace {

TPytania* biezace = nullptr;
TPytania* domyslne = nullptr;

// Without windows a message goes to the log and a question is answered "no": a batch has
// nobody to ask.
class TPytaniaDziennik : public TPytania {
public:
    void Komunikat(const QString& tekst, Ikona) override { qWarning("%s", qUtf8Printable(tekst)); }
    bool TakNie(const QString&, const QString&, bool) override { return false; }
    // Anuluj rather than Nie, so that nobody's silence is taken as leave to discard the changes.
    Odpowiedz ZapisacZmiany() override { return Odpowiedz::Anuluj; }
    QString PlikDoZapisu(const QString&, const QString&, const QString&, const QString&, bool) override {
        return QString();
    }
    QStringList PlikiDoOtwarcia(const QString&, const QString&, bool, const QString&) override { return {}; }
};

}  // namespace

TPytania& Pytania() {
    static TPytaniaDziennik dziennik;
    // Chosen anew on each call, so a reference kept across UstawPytania may name a service no
    // longer in force.
    return biezace ? *biezace : domyslne ? *domyslne : dziennik;
}

void UstawPytaniaDomyslne(TPytania* pytania) { domyslne = pytania; }

TPytania* UstawPytania(TPytania* pytania) {
    // Nested installs are undone in reverse: from an empty start, installing A then B returns
    // nullptr, then A; putting back A, then nullptr, restores the start.
    TPytania* poprzednie = biezace;
    biezace = pytania;
    return poprzednie;
}

void TPytaniaSkrypt::Komunikat(const QString& tekst, Ikona) {
    wpisy.append({QStringLiteral("komunikat"), QString(), tekst, QString()});
}

bool TPytaniaSkrypt::TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) {
    wpisy.append({QStringLiteral("taknie"), tytul, tekst, QString(), domyslnieTak});
    return odpowiedziTakNie.isEmpty() ? false : odpowiedziTakNie.takeFirst();
}

TPytania::Odpowiedz TPytaniaSkrypt::ZapisacZmiany() {
    wpisy.append({QStringLiteral("zapisac"), QStringLiteral("Potwierdzenie"), QStringLiteral("Zapisać zmiany?"),
                  QString(), true});
    return odpowiedziZapisu.isEmpty() ? Odpowiedz::Anuluj : odpowiedziZapisu.takeFirst();
}

QString TPytaniaSkrypt::PlikDoZapisu(const QString& tytul, const QString& filtr, const QString& domyslnaNazwa,
                                     const QString&, bool) {
    wpisy.append({QStringLiteral("zapis"), tytul, domyslnaNazwa, filtr});
    return plikiDoZapisu.isEmpty() ? QString() : plikiDoZapisu.takeFirst();
}

QStringList TPytaniaSkrypt::PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool,
                                            const QString& poczatek) {
    wpisy.append({QStringLiteral("otwarcie"), tytul, poczatek, filtr});
    // One call takes one whole list: with {{a, b}, {c}} queued, the first returns a and b, the
    // second c.
    return plikiDoOtwarcia.isEmpty() ? QStringList() : plikiDoOtwarcia.takeFirst();
}

QStringList TPytaniaSkrypt::komunikaty() const {
    QStringList wynik;
    for (const auto& w : wpisy)
        if (w.rodzaj == QLatin1String("komunikat")) wynik << w.tekst;
    return wynik;
}

}  // namespace tavik
