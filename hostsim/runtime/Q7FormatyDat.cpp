/*
 * Turns dates and times into text and back, driven by format strings such as "dd.mm.yyyy". A
 * format is first split into a list of elements, fields and literal text; one function then walks
 * that list to write a value and another walks it to read one, so both directions share a single
 * reading of the format. The public functions wrap these two and answer an invalid value with an
 * empty string and unreadable text with a null date. The shortcuts without a format argument take
 * the process-wide settings at the moment of the call.
 */
#include "hostapi/Q7FormatyDat.h"

#include <QStringList>

#include <vector>

namespace q7 {

namespace {

// Indexed by month - 1 for both writing and reading, so the order must stay that of the calendar.
// The bytes are UTF-8 and have to pass through fromUtf8() before lengths or letters are compared.
const char* const MiesiaceNazwy[12] = {"Styczeń",  "Luty",     "Marzec",      "Kwiecień",
                                       "Maj",      "Czerwiec", "Lipiec",      "Sierpień",
                                       "Wrzesień", "Październik", "Listopad", "Grudzień"};
const char* const MiesiaceKrotkie[12] = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze",
                                         "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"};
// Index 0 = Monday, as QDate::dayOfWeek() - 1.
const char* const DniNazwy[7] = {"Poniedziałek", "Wtorek", "Środa",   "Czwartek",
                                 "Piątek",       "Sobota", "Niedziela"};
const char* const DniKrotkie[7] = {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"};

// The digit in a name is the width written, padded with zeros; 1 means no padding. Reading treats
// both widths alike, except for the year, where it limits how many digits are taken.
enum class Rodzaj {
    Tekst,
    Rok4, Rok2,
    MiesiacNazwa, MiesiacKrotki, Miesiac2, Miesiac1,
    DzienNazwa, DzienKrotki, Dzien2, Dzien1,
    Godzina2, Godzina1, Minuta2, Minuta1, Sekunda2, Sekunda1, Milisekundy3, Milisekundy1,
};

struct Element {
    Rodzaj rodzaj;
    QString tekst;  // for Rodzaj::Tekst
};

// Joins neighbouring literals into one element, so a Tekst element is never empty and never
// follows another one.
void dodajTekst(std::vector<Element>& wynik, const QString& tekst) {
    if (tekst.isEmpty()) return;
    if (!wynik.empty() && wynik.back().rodzaj == Rodzaj::Tekst)
        wynik.back().tekst += tekst;
    else
        wynik.push_back({Rodzaj::Tekst, tekst});
}

// Splits a format text into fields and literal text. `glebokosc` stops ddddd/dddddd from
// expanding into themselves.
void rozbierz(const QString& format, const FormatySystemowe& formaty, std::vector<Element>& wynik,
              int glebokosc = 0) {
    // Last letter seen outside quotes, in lower case. It decides whether "m" means minutes or a
    // month, and each nested expansion starts with its own blank one.
    QChar poprzedniaLitera;
    int i = 0;
    const int n = format.size();
    while (i < n) {
        const QChar c = format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int koniec = format.indexOf(c, i + 1);
            // A quote without its partner takes the rest of the format as literal text; `i` then
            // becomes n + 1, which ends the loop.
            if (koniec < 0) koniec = n;
            dodajTekst(wynik, format.mid(i + 1, koniec - i - 1));
            i = koniec + 1;
            continue;
        }
        // The slash stands for the configured date separator, in writing and in reading alike. A
        // literal slash has to be quoted.
        if (c == QLatin1Char('/')) {
            dodajTekst(wynik, QString(formaty.SeparatorDaty));
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            dodajTekst(wynik, QStringLiteral(":"));
            ++i;
            continue;
        }
        const QChar litera = c.toLower();
        // Length of the run of one letter in any case; "Yy" counts as two. The run length picks
        // the variant of the field.
        int ile = 1;
        while (i + ile < n && format[i + ile].toLower() == litera) ++ile;
        bool zuzyte = true;
        switch (litera.unicode()) {
        case 'y':
            wynik.push_back({ile >= 3 ? Rodzaj::Rok4 : Rodzaj::Rok2, {}});
            break;
        case 'm':
            // One or two "m" right after an hour field are minutes: "hh:mm" gives Godzina2, ":",
            // Minuta2, since the colon is not a letter and leaves the `h` remembered. In "dd.mm"
            // the same letters are a month, and three or more are a month name even after an hour.
            if (poprzedniaLitera == QLatin1Char('h') && ile <= 2)
                wynik.push_back({ile == 2 ? Rodzaj::Minuta2 : Rodzaj::Minuta1, {}});
            else
                wynik.push_back({ile >= 4   ? Rodzaj::MiesiacNazwa
                                 : ile == 3 ? Rodzaj::MiesiacKrotki
                                 : ile == 2 ? Rodzaj::Miesiac2
                                            : Rodzaj::Miesiac1,
                                 {}});
            break;
        case 'd':
            if (ile >= 5) {
                // Five letters insert the short system format, six or more the long one. Since a
                // system format may itself contain such a run, expansion goes at most two levels
                // deep, and a run found below that adds nothing.
                if (glebokosc < 2)
                    rozbierz(ile == 5 ? formaty.KrotkiFormatDaty : formaty.DlugiFormatDaty, formaty,
                             wynik, glebokosc + 1);
            } else {
                wynik.push_back({ile == 4   ? Rodzaj::DzienNazwa
                                 : ile == 3 ? Rodzaj::DzienKrotki
                                 : ile == 2 ? Rodzaj::Dzien2
                                            : Rodzaj::Dzien1,
                                 {}});
            }
            break;
        case 'h':
            wynik.push_back({ile >= 2 ? Rodzaj::Godzina2 : Rodzaj::Godzina1, {}});
            break;
        case 'n':
            wynik.push_back({ile >= 2 ? Rodzaj::Minuta2 : Rodzaj::Minuta1, {}});
            break;
        case 's':
            wynik.push_back({ile >= 2 ? Rodzaj::Sekunda2 : Rodzaj::Sekunda1, {}});
            break;
        case 'z':
            wynik.push_back({ile >= 2 ? Rodzaj::Milisekundy3 : Rodzaj::Milisekundy1, {}});
            break;
        default:
            zuzyte = false;
        }
        if (!zuzyte) {
            // An unknown character goes out as written, in its own case, and only one is consumed
            // even if it repeats; the next round handles the following one.
            dodajTekst(wynik, QString(c));
            ile = 1;
        }
        if (c.isLetter()) poprzedniaLitera = litera;
        i += ile;
    }
}

std::vector<Element> elementy(const QString& format, const FormatySystemowe& formaty) {
    std::vector<Element> wynik;
    rozbierz(format, formaty, wynik);
    return wynik;
}

// Pads with zeros but never cuts: 7 in two digits is "07", while 2024 in two digits would stay
// "2024". That is why the two-digit year is reduced modulo 100 before the call.
QString liczba(int wartosc, int cyfry) {
    return QStringLiteral("%1").arg(wartosc, cyfry, 10, QLatin1Char('0'));
}

// Needs a valid date: month() and dayOfWeek() are 0 for an invalid one and would index the name
// tables at -1. Both callers check this first.
QString sformatuj(const std::vector<Element>& el, const QDate& d, const QTime& t) {
    QString wynik;
    for (const Element& e : el) {
        switch (e.rodzaj) {
        case Rodzaj::Tekst: wynik += e.tekst; break;
        case Rodzaj::Rok4: wynik += liczba(d.year(), 4); break;
        case Rodzaj::Rok2: wynik += liczba(d.year() % 100, 2); break;
        case Rodzaj::MiesiacNazwa: wynik += QString::fromUtf8(MiesiaceNazwy[d.month() - 1]); break;
        case Rodzaj::MiesiacKrotki: wynik += QString::fromUtf8(MiesiaceKrotkie[d.month() - 1]); break;
        case Rodzaj::Miesiac2: wynik += liczba(d.month(), 2); break;
        case Rodzaj::Miesiac1: wynik += QString::number(d.month()); break;
        case Rodzaj::DzienNazwa: wynik += QString::fromUtf8(DniNazwy[d.dayOfWeek() - 1]); break;
        case Rodzaj::DzienKrotki: wynik += QString::fromUtf8(DniKrotkie[d.dayOfWeek() - 1]); break;
        case Rodzaj::Dzien2: wynik += liczba(d.day(), 2); break;
        case Rodzaj::Dzien1: wynik += QString::number(d.day()); break;
        case Rodzaj::Godzina2: wynik += liczba(t.hour(), 2); break;
        case Rodzaj::Godzina1: wynik += QString::number(t.hour()); break;
        case Rodzaj::Minuta2: wynik += liczba(t.minute(), 2); break;
        case Rodzaj::Minuta1: wynik += QString::number(t.minute()); break;
        case Rodzaj::Sekunda2: wynik += liczba(t.second(), 2); break;
        case Rodzaj::Sekunda1: wynik += QString::number(t.second()); break;
        case Rodzaj::Milisekundy3: wynik += liczba(t.msec(), 3); break;
        case Rodzaj::Milisekundy1: wynik += QString::number(t.msec()); break;
        }
    }
    return wynik;
}

// Reads up to `najwiecej` digits at `pos`; false when there is none.
bool czytajLiczbe(const QString& tekst, int& pos, int najwiecej, int& wartosc, int* cyfr = nullptr) {
    int ile = 0;
    wartosc = 0;
    // Takes digits greedily up to the limit and stops at the first other character, so a shorter
    // number is accepted: "5.3" read with a limit of 2 gives 5 and leaves `pos` on the dot.
    while (ile < najwiecej && pos < tekst.size() && tekst[pos] >= QLatin1Char('0') &&
           tekst[pos] <= QLatin1Char('9')) {
        wartosc = wartosc * 10 + (tekst[pos].unicode() - '0');
        ++pos;
        ++ile;
    }
    if (cyfr) *cyfr = ile;
    return ile > 0;
}

// Matches the longest of the names at `pos`, in any letter case; gives its index.
bool czytajNazwe(const QString& tekst, int& pos, const char* const* nazwy, int liczbaNazw,
                 int& indeks) {
    // Length of the best match so far. With no match it stays 0, and both `pos` and `indeks` are
    // left as they were.
    int najdluzsza = 0;
    for (int i = 0; i < liczbaNazw; ++i) {
        const QString nazwa = QString::fromUtf8(nazwy[i]);
        if (nazwa.size() > najdluzsza &&
            QStringView(tekst).mid(pos).startsWith(nazwa, Qt::CaseInsensitive)) {
            najdluzsza = int(nazwa.size());
            indeks = i;
        }
    }
    pos += najdluzsza;
    return najdluzsza > 0;
}

// The window runs from 1950 to 2049: 49 becomes 2049 and 50 becomes 1950. A year outside it does
// not survive being written with two digits and read back.
int rokZDwochCyfr(int rok) { return rok < 50 ? 2000 + rok : 1900 + rok; }

// Matches the elements one after another from the start of the text, with no backtracking; the
// first that fails ends the attempt. If a field occurs twice, the later value wins.
bool sparsuj(const std::vector<Element>& el, const QString& tekstWejsciowy, QDate& data,
             QTime& czas) {
    const QString tekst = tekstWejsciowy.trimmed();
    // Values for fields the format lacks: the first of January of the current year, at midnight.
    // "dd.mm" applied to "05.03" thus gives 5 March of this year.
    int rok = QDate::currentDate().year(), miesiac = 1, dzien = 1;
    int godzina = 0, minuta = 0, sekunda = 0, milisekundy = 0;
    int pos = 0, indeks = 0, cyfr = 0;
    for (const Element& e : el) {
        bool ok = true;
        switch (e.rodzaj) {
        case Rodzaj::Tekst:
            // Literal text must match exactly, including letter case, unlike the month and day
            // names.
            ok = QStringView(tekst).mid(pos).startsWith(e.tekst);
            pos += int(e.tekst.size());
            break;
        case Rodzaj::Rok4:
        case Rodzaj::Rok2:
            ok = czytajLiczbe(tekst, pos, e.rodzaj == Rodzaj::Rok4 ? 4 : 2, rok, &cyfr);
            // The window depends on the digits found, not on the format: "yyyy" reads "24" as
            // 2024, but "0024" stays the year 24.
            if (ok && cyfr <= 2) rok = rokZDwochCyfr(rok);
            break;
        case Rodzaj::MiesiacNazwa:
            ok = czytajNazwe(tekst, pos, MiesiaceNazwy, 12, indeks);
            miesiac = indeks + 1;
            break;
        case Rodzaj::MiesiacKrotki:
            ok = czytajNazwe(tekst, pos, MiesiaceKrotkie, 12, indeks);
            miesiac = indeks + 1;
            break;
        case Rodzaj::Miesiac2:
        case Rodzaj::Miesiac1: ok = czytajLiczbe(tekst, pos, 2, miesiac); break;
        // The day of the week carries nothing the date does not; it is only skipped.
        case Rodzaj::DzienNazwa: ok = czytajNazwe(tekst, pos, DniNazwy, 7, indeks); break;
        case Rodzaj::DzienKrotki: ok = czytajNazwe(tekst, pos, DniKrotkie, 7, indeks); break;
        case Rodzaj::Dzien2:
        case Rodzaj::Dzien1: ok = czytajLiczbe(tekst, pos, 2, dzien); break;
        case Rodzaj::Godzina2:
        case Rodzaj::Godzina1: ok = czytajLiczbe(tekst, pos, 2, godzina); break;
        case Rodzaj::Minuta2:
        case Rodzaj::Minuta1: ok = czytajLiczbe(tekst, pos, 2, minuta); break;
        case Rodzaj::Sekunda2:
        case Rodzaj::Sekunda1: ok = czytajLiczbe(tekst, pos, 2, sekunda); break;
        case Rodzaj::Milisekundy3:
        case Rodzaj::Milisekundy1: ok = czytajLiczbe(tekst, pos, 3, milisekundy); break;
        }
        if (!ok) return false;
    }
    // Leftover text is an error. With "dd.mm.yy" the text "05.03.2024" fails, because the year
    // takes "20" and "24" remains.
    if (pos != tekst.size()) return false;
    data = QDate(rok, miesiac, dzien);
    czas = QTime(godzina, minuta, sekunda, milisekundy);
    // The ranges are checked only here, by Qt: 31 April or hour 25 passes the digit reading and is
    // refused at this point.
    return data.isValid() && czas.isValid();
}

// Minutes are written as "n", so their meaning does not depend on the letter before them.
// Milliseconds are not part of the text and are lost on the way through it.
const QString FormatCzasu = QStringLiteral("hh:nn:ss");

}  // namespace

QString FormatujDate(const QString& format, const QDate& data, const FormatySystemowe& formaty) {
    if (!data.isValid()) return QString();
    // Time fields in a date-only format come out as midnight.
    return sformatuj(elementy(format, formaty), data, QTime(0, 0));
}

QString FormatujDateCzas(const QString& format, const QDateTime& czas,
                         const FormatySystemowe& formaty) {
    if (!czas.isValid()) return QString();
    return sformatuj(elementy(format, formaty), czas.date(), czas.time());
}

// A time in the format must still match and be valid, though only the date is returned.
QDate ParsujDate(const QString& format, const QString& tekst, const FormatySystemowe& formaty) {
    QDate data;
    QTime czas;
    if (!sparsuj(elementy(format, formaty), tekst, data, czas)) return QDate();
    return data;
}

QDateTime ParsujDateCzas(const QString& format, const QString& tekst,
                         const FormatySystemowe& formaty) {
    QDate data;
    QTime czas;
    if (!sparsuj(elementy(format, formaty), tekst, data, czas)) return QDateTime();
    // The result is in local time, Qt's default for this constructor.
    return QDateTime(data, czas);
}

QString DataNaTekst(const QDate& data) { return FormatujDate(Formaty().KrotkiFormatDaty, data); }

QDate TekstNaDate(const QString& tekst) { return ParsujDate(Formaty().KrotkiFormatDaty, tekst); }

QString DataCzasNaTekst(const QDateTime& czas) {
    return FormatujDateCzas(Formaty().KrotkiFormatDaty + QLatin1Char(' ') + FormatCzasu, czas);
}

// Expects the layout DataCzasNaTekst() writes; a date without its time is refused and gives a null
// value.
QDateTime TekstNaDateCzas(const QString& tekst) {
    return ParsujDateCzas(Formaty().KrotkiFormatDaty + QLatin1Char(' ') + FormatCzasu, tekst);
}

// The index counts from 0, so 0 is "Styczeń" and 11 "Grudzień"; a month from QDate has to be
// lowered by one first.
QString NazwaMiesiaca(int indeks) {
    if (indeks < 0 || indeks > 11) return QString();
    return QString::fromUtf8(MiesiaceNazwy[indeks]);
}

}  // namespace q7
