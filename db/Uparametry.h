// The module's settings: key/value pairs in WTY_PARAMETRY, the add-on settings table of the host's
// main database that several add-on modules share (the owner code tells their rows apart).
// Texts are kept as their Windows-1250 bytes, streams as raw bytes, both in the WARTOSC blob.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QHash>
#include <QString>

namespace fb {
class Database;
}

namespace tavik {

// Keys of the settings the module keeps. "+id" keys are stored per user: pass them through
// TParametry::KluczUzytkownika.
namespace klucze {
// shared
inline constexpr QLatin1StringView WERSJABAZY{"WERSJABAZY"};
inline constexpr QLatin1StringView TXT_WAKACJE_SKL{"TXT_WAKACJE_SKL"};
inline constexpr QLatin1StringView TXT_NIE_WAKACJE_SKL{"TXT_NIE_WAKACJE_SKL"};
// +id: the accounting office
inline constexpr QLatin1StringView NAZWA_BR{"NAZWA_BR"};
inline constexpr QLatin1StringView ADRES_ULICA{"ADRES_ULICA"};
inline constexpr QLatin1StringView ADRES_MIASTO{"ADRES_MIASTO"};
inline constexpr QLatin1StringView TELEFON{"TELEFON"};
inline constexpr QLatin1StringView MAIL{"MAIL"};
inline constexpr QLatin1StringView ODPOWIEDZIALNA{"ODPOWIEDZIALNA"};
inline constexpr QLatin1StringView LOGO{"LOGO"};
// +id: SMTP
inline constexpr QLatin1StringView HOST{"HOST"};
inline constexpr QLatin1StringView USER{"USER"};
inline constexpr QLatin1StringView PORT{"PORT"};
inline constexpr QLatin1StringView SSL{"SSL"};
inline constexpr QLatin1StringView TypAuth{"TypAuth"};
inline constexpr QLatin1StringView username2{"username2"};
inline constexpr QLatin1StringView PASS{"PASS"};
inline constexpr QLatin1StringView password2{"password2"};
// +id: options ("1" or "0")
inline constexpr QLatin1StringView PODGLAD{"PODGLAD"};
inline constexpr QLatin1StringView PODGLAD_MAX{"PODGLAD_MAX"};
inline constexpr QLatin1StringView TRYBTEST{"TRYBTEST"};
inline constexpr QLatin1StringView DODATKOWA_TRESC_EMAILA{"DODATKOWA_TRESC_EMAILA"};
inline constexpr QLatin1StringView LICZ_STAT_DOK{"LICZ_STAT_DOK"};
inline constexpr QLatin1StringView STATYSTYKI_DATA_ZLICZANIA{"STATYSTYKI_DATA_ZLICZANIA"};
// +id: seconds between two looks of the board at what other users changed ("0": never)
inline constexpr QLatin1StringView ODSWIEZANIE_TABLICY{"ODSWIEZANIE_TABLICY"};
// +id: template subjects (texts) and bodies (RTF streams)
inline constexpr QLatin1StringView W_WIADOMOSC_TEMAT{"W_WIADOMOSC_TEMAT"};
inline constexpr QLatin1StringView W_ZUS_TEMAT{"W_ZUS_TEMAT"};
inline constexpr QLatin1StringView W_PODATEK_TEMAT{"W_PODATEK_TEMAT"};
inline constexpr QLatin1StringView W_VAT_TEMAT{"W_VAT_TEMAT"};
inline constexpr QLatin1StringView W_WIADOMOSC_WZOR_RTF{"W_WIADOMOSC_WZOR_RTF"};
inline constexpr QLatin1StringView W_ZUS_WZOR_RTF{"W_ZUS_WZOR_RTF"};
inline constexpr QLatin1StringView W_PODATEK_WZOR_RTF{"W_PODATEK_WZOR_RTF"};
inline constexpr QLatin1StringView W_VAT_WZOR_RTF{"W_VAT_WZOR_RTF"};
// +id: the reminder of missing documents: its template, whether reminders go at all ("1" or
// "0", off when missing) and the working day of the month from which they go (decimal)
inline constexpr QLatin1StringView W_PRZYPOMNIENIE_TEMAT{"W_PRZYPOMNIENIE_TEMAT"};
inline constexpr QLatin1StringView W_PRZYPOMNIENIE_WZOR_RTF{"W_PRZYPOMNIENIE_WZOR_RTF"};
inline constexpr QLatin1StringView PRZYPOMNIENIA{"PRZYPOMNIENIA"};
inline constexpr QLatin1StringView PRZYPOMNIENIA_DZIEN{"PRZYPOMNIENIA_DZIEN"};
// +id: window geometry and grid layouts
inline constexpr QLatin1StringView OKNO_WYSOKOSC{"OKNO_WYSOKOSC"};
inline constexpr QLatin1StringView OKNO_SZEROKOSC{"OKNO_SZEROKOSC"};
inline constexpr QLatin1StringView OKNO_TOP{"OKNO_TOP"};
inline constexpr QLatin1StringView OKNO_LEFT{"OKNO_LEFT"};
inline constexpr QLatin1StringView OKNO_STATE{"OKNO_STATE"};
inline constexpr QLatin1StringView GridMain{"GridMain"};
// + user id + company id + shareholder id
inline constexpr QLatin1StringView GridRaport{"GridRaport"};
// + year: the companies' calendars of that year as last read (shared by every user)
inline constexpr QLatin1StringView KALENDARZE_FIRM{"KALENDARZE_FIRM"};
}  // namespace klucze

class TParametry {
public:
    // The owner code of this module's rows and the company scope it always uses.
    static constexpr QLatin1StringView WlascicielModulu{"P7341"};
    static constexpr int FirmaModulu = -1;
    // Default of the internal read that tells whether a key exists; never stored.
    static constexpr QLatin1StringView ZnacznikBraku{"7427C4D9-A725-40B5-A6A7-DE92C7EEC66E"};

    explicit TParametry(fb::Database& baza, const QString& wlasciciel = WlascicielModulu);
    TParametry(const TParametry&) = delete;
    TParametry& operator=(const TParametry&) = delete;

    // The stored text, or `domyslny` when the key is missing. Database errors (also of creating
    // the table) are thrown as fb::Error.
    QString CzytajTekst(int firma, const QString& klucz, const QString& domyslny = QString());
    // Errors of the write itself are rolled back and swallowed: the old value stays. False
    // then, for a caller that must not report a failed save as done.
    bool ZapiszTekst(int firma, const QString& klucz, const QString& tekst);
    // The stored bytes; empty when the key is missing.
    QByteArray CzytajStrumien(int firma, const QString& klucz);
    bool ZapiszStrumien(int firma, const QString& klucz, const QByteArray& dane);
    // Removes the key; false (rolled back) when the statement fails. A missing key is no failure.
    bool Usun(int firma, const QString& klucz);

    // Every text whose key begins with `przedrostek`, by key (the first row of a key found).
    QHash<QString, QString> CzytajTekstyZPrzedrostkiem(int firma, const QString& przedrostek);

    // Removes every grid layout of every user of this module. False (rolled back, nothing said)
    // when the statement fails.
    bool UsunUkladySiatek();

    // A per-user key: the key name followed by the user id in decimal ("HOST" + 15 = "HOST15").
    static QString KluczUzytkownika(const QString& klucz, int idUzytkownika);

    const QString& Wlasciciel() const { return wlasciciel_; }
    fb::Database& Baza() const { return baza_; }

private:
    void sprawdzTabele();
    // The blob of the first matching row; false when there is none.
    bool czytaj(int firma, const QString& klucz, QByteArray& wartosc);
    bool zapisz(int firma, const QString& klucz, const QByteArray& wartosc);

    fb::Database& baza_;
    QString wlasciciel_;
};

}  // namespace tavik
