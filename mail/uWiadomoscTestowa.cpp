/*
 * Sends one short test message to the sender's own address and sorts the outcome into a kind and a
 * Polish sentence. The fields are checked first, then the message is built and sent over a session
 * of its own, the session is closed, and only then is the result read. The sorting relies partly
 * on reply codes and partly on the opening words of the session's Polish descriptions, so those
 * texts and this code have to change together.
 */
#include "mail/uWiadomoscTestowa.h"

#include "ledger/UEdycjaFirm.h"
#include "mail/uMime.h"

#include <QDateTime>

namespace tavik {

TUstawieniaSmtp UstawieniaSmtpZParametrow(const TParametryEmail& p, const QString& plikCA) {
    TUstawieniaSmtp u;
    u.Host = p.Host.trimmed();
    bool liczba = false;
    const int port = p.Port.trimmed().toInt(&liczba);
    // toInt rejects the whole text when part of it is no number: "58x" gives 0, not 58.
    u.Port = liczba ? port : 0;
    u.Uzytkownik = p.User.trimmed();
    u.Haslo = p.Pass.trimmed();
    u.Ssl = p.Ssl;
    u.TypAuth = p.TypAuth;
    u.Uzytkownik2 = p.Username2;
    u.Haslo2 = p.Password2;
    u.PlikCA = plikCA;
    return u;
}

TUzywaneLogowanie UzywaneLogowanie(const QString& ssl, const QString& typAuth) {
    TUstawieniaSmtp u;
    u.Ssl = ssl;
    u.TypAuth = typAuth;
    // Asked first, because the type alone does not decide: "NoTLS" with "satDefault" sends no
    // login at all, while "NoTLS" with "satSASL" goes on to the second pair.
    if (!TSesjaSmtp::ZLogowaniem(u)) return TUzywaneLogowanie::Brak;
    return typAuth == QLatin1String("satSASL") ? TUzywaneLogowanie::Drugie : TUzywaneLogowanie::Pierwsze;
}

TWynikTestuPoczty WyslijWiadomoscTestowa(const TParametryEmail& p, const QString& plikCA) {
    using R = TWynikTestuPoczty::Rodzaj;
    // Starts as BladUstawien, the kind that every return before the sending keeps.
    TWynikTestuPoczty w;
    try {
        if (!PoprawnyAdresEmail(p.Mail)) {
            w.Komunikat = QStringLiteral("Wiadomość testowa idzie na adres nadawcy: wpisz poprawny adres w polu "
                                         "„Adres e-mail:”.");
            return w;
        }
        if (p.Host.trimmed().isEmpty() || !PoprawnyPort(p.Port) || p.Port.isEmpty()) {
            w.Komunikat = QStringLiteral("Wpisz host i port serwera pocztowego.");
            return w;
        }
        TDaneWiadomosci d;
        d.NadawcaNazwa = p.NazwaBr;
        d.NadawcaAdres = p.Mail;
        d.Do = {{p.NazwaBr, p.Mail}};
        d.Temat = QStringLiteral("Tavik: wiadomość testowa");
        // The host is free text going into HTML, hence the escaping. The three values are filled
        // in by one arg call, so a "%3" typed in the host is not taken for a place mark.
        d.TrescHtml = QStringLiteral("<p>To jest wiadomość testowa programu Tavik, wysłana %1 z ustawieniami "
                                     "serwera %2:%3.</p>")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                               p.Host.trimmed().toHtmlEscaped(), p.Port.trimmed());
        TWiadomoscMime mime;
        QString blad;
        if (!TBudowaMime::Zbuduj(d, mime, blad)) {
            w.Komunikat = QStringLiteral("Nie udało się przygotować wiadomości testowej: ") + blad;
            return w;
        }
        TSesjaSmtp sesja(UstawieniaSmtpZParametrow(p, plikCA));
        const TWynikWysylki wynik = sesja.Wyslij(mime);
        sesja.Zakoncz();
        const QString szczegol = wynik.Komunikat();
        if (wynik.Przyjeta) {
            w.Wynik = R::Przyjeta;
            w.Komunikat = QStringLiteral("Serwer przyjął wiadomość testową na adres %1. Sprawdź, czy dotarła do "
                                         "skrzynki.")
                              .arg(p.Mail);
        } else if (szczegol.startsWith(QStringLiteral("Logowanie")) || wynik.Kod == 535 || wynik.Kod == 534 ||
                   wynik.Kod == 530) {
            // Tested before the other failures: 530, 534 and 535 are replies about authentication,
            // while a login the session itself found impossible can be known only by its
            // description.
            w.Wynik = R::Logowanie;
            const TUzywaneLogowanie l = UzywaneLogowanie(p.Ssl, p.TypAuth);
            w.Komunikat = QStringLiteral("Serwer odrzucił logowanie: sprawdź %1.\n")
                              .arg(l == TUzywaneLogowanie::Drugie ? QStringLiteral("„Login drugi:” i „Hasło drugie:”")
                                                                  : QStringLiteral("użytkownika i hasło serwera "
                                                                                   "pocztowego")) +
                          szczegol;
        } else if (szczegol.startsWith(QStringLiteral("Certyfikat")) ||
                   szczegol.startsWith(QStringLiteral("Nie udało się nawiązać szyfrowanego")) ||
                   szczegol.contains(QStringLiteral("STARTTLS"))) {
            // This comes before the test for Kod 0: a handshake that fails before the first SMTP
            // reply has code 0 too and would be reported as an unreachable server.
            w.Wynik = R::Certyfikat;
            w.Komunikat = QStringLiteral("Połączenie szyfrowane nie powiodło się: certyfikat serwera został "
                                         "odrzucony albo serwer nie zna wybranego szyfrowania. Sprawdź „Rodzaj "
                                         "SSL:” i port.\n") +
                          szczegol;
        } else if (wynik.Kod == 0 && !wynik.MoglaZostacPrzyjeta) {
            w.Wynik = R::BrakPolaczenia;
            w.Komunikat = QStringLiteral("Nie można połączyć się z serwerem pocztowym: sprawdź host, port i „Rodzaj "
                                         "SSL:”.\n") +
                          szczegol;
        } else {
            w.Wynik = R::Odrzucona;
            w.Komunikat = QStringLiteral("Serwer nie przyjął wiadomości testowej.\n") + szczegol;
        }
    } catch (const std::exception& e) {
        w.Komunikat = QStringLiteral("Nie udało się wysłać wiadomości testowej: ") + QString::fromUtf8(e.what());
    }
    return w;
}

}  // namespace tavik
