// A user's e-mail settings as the settings window edits them, without a window: the office's
// data shown in e-mails, the SMTP server, the four switches of the sending, the five templates
// (subject and RTF body; the fifth the reminder of missing documents) with the reminders' two
// settings, the day the document statistics count by and the two shared texts of
// the ZUS contribution holiday. Their keys, stored forms and defaults, the default template
// files beside the module, the checks of "Zapisz" and the storing.
#pragma once

#include "db/Uparametry.h"
#include "ledger/UKonfliktZapisu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tavik {

// The template slots in the order of the list "Wzory".
inline constexpr int LiczbaWzorow = 5;  // the fifth: the reminder of missing documents
struct TOpisWzoru {
    QString Nazwa;          // as the list shows it
    QString KluczTematu;    // +id
    QString KluczTresci;    // +id, a stream
    QString Plik;           // default template beside the module
    QString DomyslnyTemat;  // the subject a slot shows while none is stored
};
const std::array<TOpisWzoru, LiczbaWzorow>& OpisyWzorow();

// Empty when the slot's stored subject is not blank; otherwise the message to show: nothing goes
// out without a subject. `zTrescia`: a missing body is named too.
QString BrakiWzoru(TParametry& parametry, int idUzytkownika, int slot, bool zTrescia);

// The template variables, in the order of the list "Zmienne predefiniowane", with their braces.
const QStringList& ZmienneWzorow();

// The items of "Rodzaj SSL:" and "Typ autoryzacji:", stored as their texts.
const QStringList& RodzajeSsl();
const QStringList& TypyAutoryzacji();
// What choosing an SSL kind sets "Typ autoryzacji:" to: "satNone" for "Brak" and "NoTLS",
// "satSASL" for "STARTTLS" (which also copies the server login and password into the second
// ones), "satDefault" otherwise.
QString AutoryzacjaDlaSsl(const QString& ssl);
// What the lists show for the stored values: plain Polish with the usual port.
QString OpisRodzajuSsl(const QString& ssl);
QString OpisTypuAutoryzacji(const QString& typAuth);
// "Login drugi:" and "Hasło drugie:" are shown exactly while the authorisation is "satSASL".
bool DrugiLoginWidoczny(const QString& typAutoryzacji);

// The two shared texts' defaults (each begins and ends with a blank).
QString DomyslnyTekstWakacji();
QString DomyslnyTekstBrakuWakacji();

struct TWzorEmail {
    QString Temat;
    QByteArray Tresc;  // RTF; empty: no body
};

struct TParametryEmail {
    // "Dane Biura Rachunkowego"
    QString NazwaBr, AdresUlica, AdresMiasto, Telefon, Mail, Odpowiedzialna, Logo;
    // "Dane serwera pocztowego"; the passwords in readable form (only while the window is open)
    QString Host, User, Pass, Port, Ssl, TypAuth, Username2, Password2;
    // "Inne parametry"
    bool DodatkowaTresc = false, Podglad = false, PodgladMax = false, TrybTest = false;
    std::array<TWzorEmail, LiczbaWzorow> Wzory;
    // Reminders of missing documents: on or off, and from which working day of the month.
    bool Przypomnienia = false;
    int PrzypomnieniaDzien = 5;
    // "Zliczaj dokumenty wg:": 0 issue date, 1 booking date.
    int StatystykiDataZliczania = 0;
    // Shared by all users.
    QString TekstWakacji, TekstBrakuWakacji;

    // How the passwords were read: in an earlier form (stored protected at the next save), or
    // stored protected with a key this installation does not have. An unreadable password that
    // is still empty when saving keeps its stored value: nothing the user did not change is lost.
    bool PassDawny = false, Password2Dawny = false;
    bool PassNieczytelny = false, Password2Nieczytelny = false;
};

// Reads every key with its default; the passwords turned back from their stored form
// (TOdczytaneHaslo); a slot whose stored body is empty takes the bytes of its file in
// `folderModulu` when that file is there, and a slot whose stored subject is blank its default
// subject (neither stored until ZapiszParametryEmail).
TParametryEmail WczytajParametryEmail(TParametry& parametry, int idUzytkownika, const QString& kluczHasel,
                                      const QString& folderModulu);

// A template file's bytes; std::nullopt when it cannot be read or is larger than any template.
inline constexpr qint64 NajwiekszyWzor = 32 * 1024 * 1024;
std::optional<QByteArray> CzytajPlikWzoru(const QString& sciezka);

// The checks of "Zapisz", in order.
enum class TBladParametrowEmail { Brak, Port, AdresEmail };
TBladParametrowEmail SprawdzParametryEmail(const TParametryEmail& p);
QString KomunikatBledu(TBladParametrowEmail blad);
// Empty, or a port number: decimal digits only, 1 to 65535.
bool PoprawnyPort(const QString& port);

// One stored key of the settings as the window holds it: the key (with the user's id where it is
// per user), the field's label, and the value in its stored form (texts UTF-8, "1"/"0", the RTF
// bytes), the passwords readable (they are protected only when written).
struct TWpisUstawien {
    QString Klucz;
    QString Etykieta;
    QByteArray Wartosc;
    bool Strumien = false;
    bool Haslo = false;
};
std::vector<TWpisUstawien> WpisyParametrowEmail(const TParametryEmail& p, int idUzytkownika);

// Stores every key. The passwords are protected first: without a usable key for a password that
// is not empty, TBrakKluczaHasel is thrown and nothing at all is stored. Returns the keys the
// database refused (each write on its own, as the settings store makes it); empty when all went.
//
// With `pokazane` (what the window showed after loading) and `zapisane` (what the store held
// then, without the default template files): only the keys whose value the user changed are
// written, besides a default template body not stored yet and a password in an earlier form.
// A key another connection changed since to something else is written only when `rozstrzygnij`
// says so; otherwise the other user's value stays.
QStringList ZapiszParametryEmail(TParametry& parametry, int idUzytkownika, const QString& kluczHasel,
                                 const TParametryEmail& p, const TParametryEmail* pokazane = nullptr,
                                 const TParametryEmail* zapisane = nullptr,
                                 const std::function<bool(const TKonfliktZapisu&)>& rozstrzygnij = {});
// The message for keys that were not stored.
QString KomunikatNiezapisanych(const QStringList& klucze);

}  // namespace tavik
