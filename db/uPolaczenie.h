// The module's connection object: how to reach the host's databases, one connection to the
// main database and one to the database of a single company, and the logged-in user.
#pragma once

#include "platform/fb/fb.h"
#include "platform/pytania/Zglaszanie.h"

#include <QString>

#include <memory>

namespace tavik {

struct TKonfiguracja;  // what the host reports about its database configuration

// Database parameters kept by the connection.
struct Rbaza {
    QString Haslo;
    QString Uzytkownik;
    QString Sciezka;
    QString StringPolaczenia;
    QString Serwer;
    QString IP;
    QString Port;
    int Protokol = 0;  // 0 npNone, 1 npTCP, 2 npNetBUI, 3 npLocal, 4 npRemote
    QString NazwaKonfiguracji;
};

// Values that belong to an installation, read from the deployment settings file beside the
// main library. The default password is kept there enciphered with the configuration key.
struct TUstawieniaWdrozenia {
    QString DomyslnyUzytkownik;
    QString DomyslneHaslo;
    QString KluczKonfiguracji;
    QString AdresAktualizacji;
    QString CertyfikatAktualizacji;
    QString StronaWsparcia;
    QString KluczHasel;  // protects the stored SMTP passwords
    // Seconds between two looks of the board at what other users changed, as written ("0":
    // never; empty: not set, the user's setting or the default applies).
    QString OdswiezanieTablicy;
    // Extra trusted CA certificates (PEM) for the SMTP server, beside the system's store; a
    // relative path is taken from the folder of the file. Empty: the system's store only.
    QString PlikCA;
    // Seconds an SMTP reply, or the server's taking of a message's bytes, may take
    // ([poczta] czas_oczekiwania, 1 to 3600).
    int CzasPoczty = 60;
    // Seconds an attachment through a database server may wait for it ([baza] czas_polaczenia;
    // a whole number from 1 to 600, anything else the default).
    int CzasPolaczenia = 10;

    // Reads the file; a missing file gives empty values.
    static TUstawieniaWdrozenia Wczytaj(const QString& sciezkaPliku);
    // The file beside the main library.
    static QString SciezkaPliku(const QString& sciezkaModulu);
};

class TPolaczenie {
public:
    TPolaczenie();
    ~TPolaczenie();
    TPolaczenie(const TPolaczenie&) = delete;
    TPolaczenie& operator=(const TPolaczenie&) = delete;

    bool Konfiguruj(const TKonfiguracja& konfiguracja, int numerFirmy, int idUzytkownika);
    bool Polacz();
    bool PolaczZFirma(int numerFirmy);
    QString SciezkaBazyFirmy(int numerFirmy) const;
    bool MaPrawoDoFirmy(int numerFirmy);
    void ZapiszBladUruchomienia(const QString& komunikat, const Rbaza& baza,
                                const QString& stringPolaczenia) const;
    // A database that could not be opened: OstatniBlad names it with the server's text, and the
    // start-up error log is written. For every attachment the module opens, its own or not.
    void ZapiszBladPolaczenia(const QString& nazwaBazy, const QString& tekstBledu);
    // The text to show for a database error met while working. A lost connection (server
    // stopped, attachment ended by the server or an administrator, network gone) is a failed
    // connection: OstatniBlad and the start-up error log name the database that no longer
    // answers, as ZapiszBladPolaczenia does. Any other error gives the server's text.
    QString TekstBledu(const fb::Error& blad);
    // Set by TekstBledu when it met a lost connection; the window that shows the error clears
    // it once it has made the attachments anew.
    bool PolaczenieUtracone = false;

    // Deployment settings; read from the file beside SciezkaModulu unless set here.
    void UstawWdrozenie(const TUstawieniaWdrozenia& ustawienia);
    const TUstawieniaWdrozenia& Wdrozenie() const;

    Rbaza Baza;
    int IdUzytkownika = -1;
    QString NazwaUzytkownika = QStringLiteral("Nieznany");
    QString IdentyfikatorUzytkownika = QStringLiteral("Brak");
    bool CzyAdmin = false;
    QString SciezkaHosta;   // with a trailing separator
    QString SciezkaModulu;  // full path of the main library
    fb::Database BazaGlowna;
    fb::Database BazaFirmy;
    QString OstatniBlad;
    int NumerFirmy = 0;

private:
    bool otworz(fb::Database& baza, const QString& nazwa);
    mutable std::unique_ptr<TUstawieniaWdrozenia> wdrozenie_;
};

// Whether a database error means that the connection itself is gone, not that a statement
// failed: the server went away, ended the attachment or the network broke.
bool UtraconoPolaczenie(const fb::Error& blad);

// The text of a failed attach of `nazwaBazy`: the server's, or for a file another process opened
// for itself alone, a sentence naming that process first and the server's text after it.
QString OpisBladuOtwarcia(const QString& nazwaBazy, const fb::Error& blad);

// Thrown by TRaport::Krok when the reporter's owner asked the operation to stop. Deliberately
// not a std::exception: no handler on the way that deals with errors may take it for one, so it
// reaches the owner, which ends quietly.
struct TPrzerwanie {};

// Progress reporter driven by long operations; shows nothing without a bar.
class TRaport : public TZglaszajacy {
public:
    class Pasek {
    public:
        virtual ~Pasek() = default;
        virtual void UstawMaksimum(int maksimum) = 0;
        virtual void UstawPozycje(int pozycja) = 0;
        virtual void UstawSzczyt(int szczyt) = 0;  // peak marker
        virtual void UstawOpis(const QString& opis) = 0;
    };

    // `zglaszanie`: where the operations driven by this reporter send their messages, questions
    // and progress, and where a step lets the owner's events run; none: the log.
    explicit TRaport(Pasek* pasek = nullptr, TZglaszanie* zglaszanie = nullptr) : pasek_(pasek) {
        UstawZglaszanie(zglaszanie);
    }
    void UstawPasek(Pasek* pasek) { pasek_ = pasek; }
    void Rozpocznij(int maksimum, const QString& opis);
    // One step done; lets the owner's events run (TZglaszanie::Oddech). Throws TPrzerwanie once
    // Przerwij was asked for (or the owner's Oddech said stop), or the program was asked to end
    // from outside (ZakonczenieZadane), after those events: an operation that drives the
    // reporter step by step is thus stopped between two of its steps, never inside one.
    void Krok();
    void Zakoncz(const QString& opis);
    // The bar's text in the middle of an operation (the row in work).
    void UstawOpis(const QString& opis);
    int Licznik() const { return licznik_; }
    int Maksimum() const { return maksimum_; }

    // Asks the running operation to stop at its next step (from an event handled in Krok).
    // Stays asked until Wznow, which the owner calls before it starts an operation.
    void Przerwij() { przerwij_ = true; }
    void Wznow() { przerwij_ = false; }
    bool Przerwano() const { return przerwij_; }

private:
    Pasek* pasek_;
    QString opis_;
    bool przerwij_ = false;
    int maksimum_ = 0;
    int licznik_ = 0;
};

class TParametry;

// Lists the selectable years.
class TDbutils {
public:
    TDbutils(TPolaczenie& polaczenie, TParametry* parametry)
        : polaczenie_(polaczenie), parametry_(parametry) {}
    QString ListaLat();
    // The same, taking "today" from the caller (for tests).
    QString ListaLat(const QDate& dzis);

private:
    TPolaczenie& polaczenie_;
    TParametry* parametry_;
};

}  // namespace tavik
