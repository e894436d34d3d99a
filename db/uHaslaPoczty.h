// The SMTP passwords of the settings store (PASS and password2, per user): never kept as
// readable text. The settings window stores them through ChronHasloPoczty and reads them back
// through CzytajHasloPoczty; the mail dispatcher reads them the same way.
//
// Protected form (the stored text):
//   "AESGCM1:" + Base64( nonce (12 bytes) | AES-256-GCM ciphertext of the UTF-8 password | tag (16) )
// keyed with the installation's password key: the deployment setting [poczta] klucz of P7341.ini
// beside the module (TUstawieniaWdrozenia::KluczHasel), 32 random bytes written in Base64. The
// key never enters the database, so a copy of the database alone does not give the passwords.
//
// Earlier forms, still read: PASS as the Base64 of the password, password2 as plain text. A
// value read in such a form says so (DawnaPostac), and the window stores it protected at its
// next "Zapisz".
//
//   const TOdczytaneHaslo h = CzytajHasloPoczty(parametry.CzytajTekst(-1, kluczPASS),
//                                               polaczenie.Wdrozenie().KluczHasel, THasloPoczty::PASS);
#pragma once

#include <QString>

#include <stdexcept>

namespace tavik {

// Which of the two values: their earlier forms differ.
enum class THasloPoczty { PASS, password2 };

// The installation has no usable password key (missing, or not 32 bytes in Base64). what() is
// the Polish message for the user.
class TBrakKluczaHasel : public std::runtime_error {
public:
    TBrakKluczaHasel();
};

// The protected form of `haslo` to store. An empty password gives empty text (there is nothing
// to protect, and no key is needed for it). Throws TBrakKluczaHasel without a usable key;
// nothing readable is ever returned instead.
QString ChronHasloPoczty(const QString& haslo, const QString& kluczHasel);

struct TOdczytaneHaslo {
    QString Haslo;             // the password; empty when none is stored or it cannot be read
    bool DawnaPostac = false;  // stored in an earlier form: store it again to protect it
    bool Nieczytelne = false;  // stored, but this key cannot open it (key missing or changed,
                               // value altered); Haslo is then empty
};

// The password of a stored value (the raw text of the settings store).
TOdczytaneHaslo CzytajHasloPoczty(const QString& zapisane, const QString& kluczHasel, THasloPoczty rodzaj);

}  // namespace tavik
