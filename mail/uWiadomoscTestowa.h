// "Wyślij wiadomość testową" of the e-mail parameters: one short message to the sender's own
// address with the server settings as the window shows them (saved or not), and what happened
// said in plain Polish: the server cannot be reached, its certificate was refused, the login
// was refused, or the message was accepted.
#pragma once

#include "ledger/UParametryEmail.h"
#include "mail/uSmtp.h"

#include <QString>

namespace tavik {

// The session's settings from the window's fields; `plikCA` the installation's extra CA file.
// An empty or wrong port is taken as 0 (the session refuses it with its message).
TUstawieniaSmtp UstawieniaSmtpZParametrow(const TParametryEmail& p, const QString& plikCA);

// Which password and login the chosen "Rodzaj SSL:" and "Typ autoryzacji:" use.
enum class TUzywaneLogowanie { Brak, Pierwsze, Drugie };
TUzywaneLogowanie UzywaneLogowanie(const QString& ssl, const QString& typAuth);

struct TWynikTestuPoczty {
    enum class Rodzaj { Przyjeta, BrakPolaczenia, Certyfikat, Logowanie, Odrzucona, BladUstawien };
    Rodzaj Wynik = Rodzaj::BladUstawien;
    QString Komunikat;  // the sentence for the user, with the server's or the network's detail
};

// Sends the test message and says what happened. Never throws.
TWynikTestuPoczty WyslijWiadomoscTestowa(const TParametryEmail& p, const QString& plikCA);

}  // namespace tavik
