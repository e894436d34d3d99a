// An SMTP session over libcurl that sends the messages of one batch.
//
// The session keeps its connection and its login from one message to the next (one libcurl
// handle, whose connection is reused), so that a kept session costs a message four replies
// (MAIL, RCPT, DATA, the end of the data) instead of about twelve on a new connection. After a
// message that failed the next one opens a new connection. When the server has closed a kept
// connection before the message's data went out, the message is sent again at once on a new
// connection: the server cannot have taken it. Once the whole message has gone out, it is never
// sent twice: when the reply to the end of the data does not arrive, the result says the server
// may have accepted it, and the caller reports it rather than sending it again.
//
// Transport and login by the stored "Rodzaj SSL:" and "Typ autoryzacji:" values:
//   "ImplicitTLS"                          TLS from the first byte (smtps)
//   "RequireTLS", "ExplicitTLS", "STARTTLS" STARTTLS, and the session fails when the server
//                                          does not offer it (a login never goes out in clear
//                                          because an attacker removed the offer)
//   "NoTLS"                                no TLS, no login unless "satSASL"
//   "Brak" and anything else               no TLS, login
// The login is AUTH LOGIN with the first login and password, or with the second pair when the
// type is "satSASL"; "satDefault" and "satNone" change nothing by themselves.
//
// TLS is 1.2 or newer; the server's certificate and its host name are checked against the
// system's trust store and, when given, the certificates of an extra CA file. The connect
// time-out is 5 s; every later read and write has the time limit of the settings: a reply that
// does not come, or a server that stops taking the message's bytes, ends the exchange after it.
// No password reaches an error text or the protocol trace: the client lines of the login are
// kept as "***".
//
// The exchange runs on a thread of its own; the caller's thread waits for it and calls the
// caller's wait function about every 20 ms (a window lets its events run there). When that
// function asks to stop, the message is given up: at once while its data has not all gone out
// (the server then cannot take it), or after a short wait for the reply when it has; a reply
// that does not come in that wait leaves the message "may have been accepted". The caller gets
// control back within about a second whatever the server does; a thread still tied up in the
// network by then is left to end on its own, and the next message opens a new connection.
#pragma once

#include "mail/uMime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavik {

struct TUstawieniaSmtp {
    QString Host;
    int Port = 0;
    QString Uzytkownik;
    QString Haslo;
    QString Ssl;            // "Brak", "NoTLS", "ImplicitTLS", "RequireTLS", "ExplicitTLS", "STARTTLS"
    QString TypAuth;        // "satDefault", "satNone", "satSASL"
    QString Uzytkownik2;    // used with "satSASL"
    QString Haslo2;
    QString PlikCA;         // extra trusted CA certificates (PEM), empty for the system's store only
    // Seconds a reply, or the server's taking of the message's bytes, may take.
    int CzasOczekiwania = 60;
    // Every message on a connection of its own, closed after it (for comparison only).
    bool PolaczenieNaWiadomosc = false;
};

struct TWynikWysylki {
    bool Przyjeta = false;             // the server answered the end of the data with 2xx
    bool MoglaZostacPrzyjeta = false;  // the whole message went out and no answer came: do not resend
    bool LogowanieOdrzucone = false;   // the server refused the login (or offered none the settings ask for)
    bool Przerwana = false;            // the caller's wait function asked to stop during this message
    int Kod = 0;                       // the server's last reply code in this exchange, 0 for none
    QString Odpowiedz;                 // the text of that reply, without the code
    QString Opis;                      // Polish description when the failure is ours or the network's

    // The text for the report: the server's reply ("535 5.7.8 ...") when the failure came with
    // one, otherwise the description; empty when the message was accepted.
    QString Komunikat() const;
};

class TSesjaSmtp {
public:
    explicit TSesjaSmtp(TUstawieniaSmtp ustawienia);
    ~TSesjaSmtp();
    TSesjaSmtp(const TSesjaSmtp&) = delete;
    TSesjaSmtp& operator=(const TSesjaSmtp&) = delete;

    // Called on the caller's thread while a message is on its way; true gives the message up.
    using TCzekanie = std::function<bool()>;

    // Sends one message; never throws.
    TWynikWysylki Wyslij(const TWiadomoscMime& wiadomosc, const TCzekanie& czekaj = {});
    // Says goodbye (QUIT) and closes the connection; the next Wyslij opens a new one. Waits for
    // the server's answer a second at most.
    void Zakoncz();

    // New connections opened so far.
    int LiczbaPolaczen() const;
    // The protocol lines of the last Wyslij (commands "> ", replies "< ", login lines "***").
    QStringList Slad() const;

    // Whether the stored "Rodzaj SSL:" / "Typ autoryzacji:" pair logs in, and with which login.
    static bool ZLogowaniem(const TUstawieniaSmtp& u);

private:
    struct Stan;
    // Shared with the thread of an exchange, which may outlive a given-up message.
    std::shared_ptr<Stan> s_;
    // Leaves the current state to the thread that still works with it and starts afresh.
    void porzuc();
    int polaczeniaDawne_ = 0;  // of the states given up
};

}  // namespace tavik
