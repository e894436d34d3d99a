// The dispatch of TWysylka: the check of the server settings, the batch, one row's exchange with
// the server under the month row's lock, the sent-mail log, the stamp and the report.
#include "mail/uWysylka.h"
#include "ledger/UParametryEmail.h"

#include "db/Uparametry.h"
#include "db/uBlokada.h"
#include "db/uHaslaPoczty.h"
#include "db/uPolaczenie.h"
#include "ledger/UPrzypomnienia.h"
#include "mail/uMime.h"
#include "platform/fb/write_guard.h"
#include "platform/pytania/Zglaszanie.h"
#include "platform/text/Cp1250.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

#include <stdexcept>

namespace tavik {

namespace {

Q_LOGGING_CATEGORY(lcWysylka, "tavik.mail.wysylka")

const QString Linia = QStringLiteral("<hr>");

// Texts of the database and the server go into the report as text, not as markup: a reply like
// "550 <jan@x.pl>: Recipient address rejected" must show its address.
QString jakoTekst(const QString& t) { return t.toHtmlEscaped(); }

// Ends the batch's session on every way out of the batch.
struct KoniecSesji {
    // References to the batch's own members, so the destructor works on whatever they hold when
    // the scope ends. The session is still null when no row got as far as an exchange. Clearing
    // the settings makes the next batch read them again.
    std::unique_ptr<TSesjaSmtp>& sesja;
    std::optional<TUstawieniaSmtp>& ustawienia;
    ~KoniecSesji() {
        if (sesja) sesja->Zakoncz();
        sesja.reset();
        ustawienia.reset();
    }
};

}  // namespace

// Gathers one line for each missing setting instead of stopping at the first, so the user can mend
// them in one go. An empty result is the only sign that the settings are complete.
QString TWysylka::SprawdzParametry() {
    const struct {
        QLatin1StringView klucz;
        const char* brak;
    } wymagane[] = {
        {klucze::HOST, "Nie podano adresu hosta serwera pocztowego. "},
        {klucze::USER, "Nie podano nazwy u\u017cytkownika serwera pocztowego. "},
        {klucze::PASS, "Nie podano has\u0142a u\u017cytkownika serwera pocztowego. "},
        {klucze::PORT, "Nie podano portu serwera pocztowego. "},
        {klucze::MAIL, "Nie podano adresu mailowego nadawcy (biura rachunkowego). "},
    };
    // A login is asked for only where the chosen kind logs in, and then the pair it logs in with.
    TUstawieniaSmtp rodzaj;
    // ZLogowaniem is given these two fields alone, so the question whether the connection logs in
    // is settled before any login or password is demanded.
    rodzaj.Ssl = Ustawienie(klucze::SSL);
    rodzaj.TypAuth = Ustawienie(klucze::TypAuth);
    const bool logowanie = TSesjaSmtp::ZLogowaniem(rodzaj);
    const bool drugie = rodzaj.TypAuth == QLatin1String("satSASL");
    QString wynik;
    for (const auto& w : wymagane) {
        const bool login = w.klucz == klucze::USER || w.klucz == klucze::PASS;
        // Example: with "satSASL", empty USER and PASS are passed over while HOST, PORT and MAIL
        // are still demanded; the second pair is checked after the loop. Without a login neither
        // pair is demanded.
        if (login && (!logowanie || drugie)) continue;
        if (Ustawienie(w.klucz).isEmpty()) wynik += QString::fromUtf8(w.brak) + QStringLiteral("\r\n");
    }
    if (logowanie && drugie) {
        if (Ustawienie(klucze::username2).isEmpty())
            wynik += QStringLiteral("Nie podano loginu drugiego (wybrane logowanie SASL). \r\n");
        if (Ustawienie(klucze::password2).isEmpty())
            wynik += QStringLiteral("Nie podano has\u0142a drugiego (wybrane logowanie SASL). \r\n");
    }
    // A password stored under another installation's key cannot log in: better said now than
    // as a refused login at every row.
    const QString pass = Ustawienie(klucze::PASS);
    // Only a password that is present is tried here, since an empty one already has its line from
    // the loop. The second password is not tried for readability.
    if (logowanie && !drugie && !pass.isEmpty() &&
        CzytajHasloPoczty(pass, Polaczenie.Wdrozenie().KluczHasel, THasloPoczty::PASS).Nieczytelne)
        wynik += QStringLiteral("Zapisanego has\u0142a serwera pocztowego nie mo\u017cna odczyta\u0107 (klucz hase\u0142 "
                                "tej instalacji: plik P7341.ini, [poczta] klucz). Wprowad\u017a has\u0142o ponownie. \r\n");
    // Added only to a text that already names something missing; added to an empty one, it would
    // make complete settings look incomplete.
    if (!wynik.isEmpty())
        wynik += QStringLiteral("Aby wprowadzi\u0107 brakuj\u0105ce parametry wysy\u0142ki, nale\u017cy wej\u015b\u0107 w "
                                "opcj\u0119 \"Ustawienia\" i zak\u0142adk\u0119 \"Parametry e-mail\". \r\n");
    return wynik;
}

// Builds the settings afresh at each call; within a batch WyslijMail calls it once and keeps the
// result in ustawieniaSmtp_. Host, user and first password lose surrounding spaces, while the
// second pair is taken as stored.
TUstawieniaSmtp TWysylka::UstawieniaSmtp() {
    TUstawieniaSmtp u;
    const QString klucz = Polaczenie.Wdrozenie().KluczHasel;
    u.Host = Ustawienie(klucze::HOST).trimmed();
    u.Uzytkownik = Ustawienie(klucze::USER).trimmed();
    u.Haslo = CzytajHasloPoczty(Ustawienie(klucze::PASS), klucz, THasloPoczty::PASS).Haslo.trimmed();
    const QString port = Ustawienie(klucze::PORT);
    bool liczba = false;
    // The flag tells a text that is no number from a real 0, as toInt gives 0 for both. "587"
    // passes; an empty text, "58a", "0" and "70000" end in the exception, which ends the whole
    // batch, since every later row would meet the same port.
    const int p = port.toInt(&liczba);
    if (!liczba || p < 1 || p > 65535)
        throw std::runtime_error(
            QStringLiteral("Port serwera pocztowego \"%1\" nie jest poprawn\u0105 liczb\u0105. Popraw go w opcji "
                           "\"Ustawienia\", w zak\u0142adce \"Parametry e-mail\".")
                .arg(port)
                .toStdString());
    u.Port = p;
    u.Ssl = Ustawienie(klucze::SSL);
    u.TypAuth = Ustawienie(klucze::TypAuth);
    u.Uzytkownik2 = Ustawienie(klucze::username2);
    u.Haslo2 = CzytajHasloPoczty(Ustawienie(klucze::password2), klucz, THasloPoczty::password2).Haslo;
    u.PlikCA = Polaczenie.Wdrozenie().PlikCA;
    u.CzasOczekiwania = Polaczenie.Wdrozenie().CzasPoczty;
    return u;
}

// The text is put in as markup, so callers pass names, addresses and server replies through
// jakoTekst first. Level 3 looks like level 0 in the report; what sets level 2 apart, besides its
// colour, is that it also changes the counts.
void TWysylka::DodajDoRaportu(int poziom, const QString& t) {
    if (poziom == 2) {
        // Failed rows are counted here and nowhere else. A path of WyslijMail that fails must
        // therefore write exactly one level 2 line: a second would count the row twice, and none
        // would leave it out of the sums.
        ++bledy_;
        ostatni_.Wynik = TWynikWiersza::Blad;
    }
    if (poziom == 1)
        RaportHtml += QStringLiteral("<font color=\"green\">") + t + QStringLiteral("</Font>");
    else if (poziom == 2)
        RaportHtml += QStringLiteral("<font color=\"red\">") + t + QStringLiteral("</Font>");
    else
        RaportHtml += t;
}

// Forgetting the refused login lets a new batch try again, for instance after the password was
// corrected. The user's answer about uncertain messages is not touched here, because
// pytajONiepewne sets it.
void TWysylka::rozpocznijLiczenie() {
    polaczenia_ = 0;
    wyslane_ = bledy_ = pominiete_ = niepewne_ = testowe_ = 0;
    logowanieOdrzucone_.clear();
}

// To be called once after each WyslijMail. Sent rows are already counted at the server's
// acceptance and failed ones in DodajDoRaportu, so those two cases add nothing. A company's letter
// that serves three partners' rows counts as one.
void TWysylka::policzWiersz() {
    switch (ostatni_.Wynik) {
    case TWynikWiersza::Pominiety:
    case TWynikWiersza::Zablokowany:
    case TWynikWiersza::JuzPrzypomniany:
    case TWynikWiersza::Niepewny:
    case TWynikWiersza::Wysylany: ++pominiete_; break;
    case TWynikWiersza::TrybTestowy: ++testowe_; break;
    case TWynikWiersza::Wyslany:
    case TWynikWiersza::Blad: break;
    }
}

// Example: year 2024, month 3, kind 1, company 15, shareholder 0 give
// "WYS_NIEPEWNA_2024_03_1_15_0". A reminder has kind 0 like the free message, so without the "P"
// the two would share one record and block each other. The question, the check and the write all
// take the key from here, so they must agree on its form.
QString TWysylka::KluczNiepewnej(const TWierszTablicy& w) const {
    return QStringLiteral("WYS_NIEPEWNA_%1_%2_%3_%4_%5")
        .arg(w.Liczba(QStringLiteral("ROK")))
        .arg(w.Liczba(QStringLiteral("MIESIAC")), 2, 10, QLatin1Char('0'))
        .arg(Przypomnienie ? QStringLiteral("P") : QString::number(TypMaila))
        .arg(w.Liczba(QStringLiteral("IDFIRMY")))
        .arg(w.Liczba(QStringLiteral("IDUDZIALOWCA")));
}

TZglaszanie& TWysylka::Zglaszanie() const {
    if (zglaszanie_) return *zglaszanie_;
    return Postep ? Postep->Zglaszanie() : ZglaszanieDziennik();
}

void TWysylka::pytajONiepewne(const QList<TWierszTablicy>& wiersze) {
    // Messages of which an earlier run could not learn whether the server took them go again
    // only when the user says so (a batch without a user is answered "Nie").
    ponowNiepewne_ = false;
    if (wiersze.isEmpty()) return;
    // One read fetches every record under the prefix, and the rows are then looked up in the hash,
    // instead of one query per row. The look-up uses the full key, prefix included.
    const QHash<QString, QString> zapisane =
        Parametry.CzytajTekstyZPrzedrostkiem(TParametry::FirmaModulu, QStringLiteral("WYS_NIEPEWNA_"));
    if (zapisane.isEmpty()) return;
    QStringList nazwy;
    int ile = 0;
    for (const TWierszTablicy& w : wiersze) {
        if (zapisane.value(KluczNiepewnej(w)).isEmpty()) continue;
        ++ile;
        const QString nazwa =
            (w.Tekst(QStringLiteral("NazwaSkrocona")) + QLatin1Char(' ') + w.Tekst(QStringLiteral("Udzialowiec"))).trimmed();
        // At most ten names are listed, while the number in the question counts every row found.
        // With 12 such rows the text says 12, gives ten names and ends in an ellipsis; a row
        // without a name brings the ellipsis too.
        if (!nazwa.isEmpty() && nazwy.size() < 10) nazwy << nazwa;
    }
    if (ile == 0) return;
    // One answer holds for the whole batch. WyslijMail consults it when it finds a record under
    // the row's lock, so a record that appears after this question is judged by the same answer.
    ponowNiepewne_ = Zglaszanie().TakNie(
        QStringLiteral("Potwierdzenie"),
        QStringLiteral("Poprzednia wysy\u0142ka tego rodzaju e-maila do firm: %1%2 sko\u0144czy\u0142a si\u0119, zanim "
                       "serwer pocztowy potwierdzi\u0142 jego przyj\u0119cie: nie wiadomo, czy dotar\u0142. Czy "
                       "wys\u0142a\u0107 go tym firmom ponownie? (Nie: zostan\u0105 pomini\u0119te.)")
            .arg(ile)
            .arg(nazwy.isEmpty()
                     ? QString()
                     : QStringLiteral(" (") + nazwy.join(QStringLiteral(", ")) +
                           (ile > nazwy.size() ? QStringLiteral(", \u2026") : QString()) + QLatin1Char(')')));
}

// Takes no lock, so the answer may be out of date by the time a message is sent; WyslijMail reads
// the same key again once it holds the row.
QString TWysylka::NiepewnaWysylka(const TWierszTablicy& w) {
    return Parametry.CzytajTekst(TParametry::FirmaModulu, KluczNiepewnej(w));
}

// The order of the questions matters: a missing subject is told first, then comes the
// confirmation, then PominWyslane, which may shorten the selection. What follows (the question
// about uncertain messages, the progress count, the choice between one row and many) goes by the
// rows that are left.
void TWysylka::WyslijMaile() {
    // Emptied before the early returns, so a batch the user gives up does not leave the previous
    // batch's report behind.
    RaportHtml.clear();
    // Nothing goes out without a subject: said before anything is asked. Where the dialog is
    // shown, its "Temat" is the subject (checked there).
    const bool tematZDialogu =
        TypMaila == typmaila::Wiadomosc || Ustawienie(klucze::DODATKOWA_TRESC_EMAILA) == QLatin1String("1");
    if (const QString braki = tematZDialogu ? QString() : BrakTematu(); !braki.isEmpty()) {
        Zglaszanie().Komunikat(braki, TPytania::Ikona::Ostrzezenie);
        return;
    }
    if (!Zglaszanie().TakNie(
            QStringLiteral("Potwierdzenie"),
            QStringLiteral("Czy na pewno chcesz wys\u0142a\u0107 e-maile do zaznaczonych w tabeli klient\u00f3w?")))
        return;
    // The rows that already got this kind for the month are sent again only when the user says so.
    if (!PominWyslane()) return;
    // From here on every way out, exceptions included, closes the session and drops the settings.
    // The returns above happen before anything was opened.
    KoniecSesji koniec{sesja_, ustawieniaSmtp_};
    rozpocznijLiczenie();
    // In test mode nothing reaches the server, so there is nothing to ask. The rows are picked by
    // the same rule as the sending below: the focused row when fewer than two are selected,
    // otherwise the selection.
    if (Ustawienie(klucze::TRYBTEST) != QLatin1String("1"))
        pytajONiepewne(Zaznaczone.size() < 2 ? (Biezacy ? QList<TWierszTablicy>{*Biezacy} : QList<TWierszTablicy>{})
                                             : Zaznaczone);
    if (Postep) Postep->Rozpocznij(int(Zaznaczone.size()), QStringLiteral("Wysy\u0142anie e-maili... Prosz\u0119 czeka\u0107."));
    const auto krok = [this] {
        if (Postep) Postep->Krok();
    };
    const QString brakTresci = QStringLiteral("Brak tre\u015bci wiadomo\u015bci!");
    const auto dialog = [&]() -> std::optional<TDodatkiWysylki> {
        // Without a dialog function the answer is the same as a cancelled dialog, so a send that
        // needs the dialog sends nothing.
        if (!DialogNL) return std::nullopt;
        // The stored subject, or the slot's default one while none is stored (as the editor shows it).
        const QString temat = Ustawienie(KluczTematu(TypMaila));
        return DialogNL(temat.trimmed().isEmpty() ? OpisyWzorow()[size_t(slotWzoru())].DomyslnyTemat : temat,
                        UwagaDoTresci());
    };
    const QString brakTematu = QStringLiteral("Brak tematu wiadomo\u015bci!");

    // With none or one selected, the row sent is the focused one, not the one in Zaznaczone;
    // without a focused data row nothing is sent.
    if (Zaznaczone.size() < 2) {
        if (Biezacy) {
            std::optional<TDodatkiWysylki> dodatki;
            // The free message has no content without the dialog, so it always asks; a notice asks
            // only when the user's setting is "1".
            const bool zDialogiem = TypMaila == typmaila::Wiadomosc ||
                                    Ustawienie(klucze::DODATKOWA_TRESC_EMAILA) == QLatin1String("1");
            bool dalej = true;
            if (zDialogiem) {
                dodatki = dialog();
                if (!dodatki) {
                    // Only the free message needs a typed text. A notice whose extra text is left
                    // empty still carries its stored letter, so for it the subject alone is
                    // checked.
                    dalej = false;
                } else if (TypMaila == typmaila::Wiadomosc && dodatki->DodatkowaTresc.isEmpty()) {
                    Zglaszanie().Komunikat(brakTresci);
                    dalej = false;
                } else if (dodatki->Temat.trimmed().isEmpty()) {
                    Zglaszanie().Komunikat(brakTematu);
                    dalej = false;
                }
            }
            if (dalej) {
                // The two calls differ in the subject: std::nullopt makes the assembly take the
                // stored one, while a subject from the dialog is used as the user confirmed it.
                if (dodatki)
                    WyslijMail(*Biezacy, dodatki->Zalaczniki, dodatki->Temat, dodatki->DodatkowaTresc);
                else
                    WyslijMail(*Biezacy, {}, std::nullopt, QString());
                policzWiersz();
                krok();
            }
        }
    } else {
        std::optional<TDodatkiWysylki> dodatki;
        bool dalej = true;
        // For several rows the dialog is shown once, before the loop, and its subject, text and
        // attachments go into every letter. Notices to several rows go without it, with their
        // stored subject.
        if (TypMaila == typmaila::Wiadomosc) {
            dodatki = dialog();
            if (!dodatki) {
                dalej = false;
            } else if (dodatki->DodatkowaTresc.isEmpty()) {
                Zglaszanie().Komunikat(brakTresci);
                dalej = false;
            } else if (dodatki->Temat.trimmed().isEmpty()) {
                Zglaszanie().Komunikat(brakTematu);
                dalej = false;
            }
        }
        if (dalej) {
            for (const TGrupaWierszy& g : Grupy(Zaznaczone)) {
                // WyslijMail takes a single row, so the other rows the letter serves reach it
                // through this member. It is emptied after the call so that they are not stamped
                // with the next letter.
                razem_ = g.Razem;
                if (dodatki)
                    WyslijMail(g.Wiersz, dodatki->Zalaczniki, dodatki->Temat, dodatki->DodatkowaTresc);
                else
                    WyslijMail(g.Wiersz, {}, std::nullopt, QString());
                razem_.clear();
                // Counted before the progress moves, because a step may throw TPrzerwanie and the
                // finished row must be in the sums by then. The progress takes one step per row
                // served: groups of two and one make 2 + 1 = 3 steps for three selected rows.
                policzWiersz();
                // Between two rows: a close of the window asked for meanwhile stops here.
                for (qsizetype i = 0; i <= g.Razem.size(); ++i) krok();
            }
        }
    }

    pokazRaport();
}

// Must run once per report, since each call puts another line of sums on top. pokazRaport calls it
// for a batch that ran to its end, the catch in WyslijPrzypomnienia for a stopped one, and that
// one rethrows before pokazRaport is reached.
void TWysylka::dodajSumy() {
    if (RaportHtml.isEmpty()) return;
    // The sums first, then the rows; the advice about messages nobody knows to have arrived once.
    QString suma = QStringLiteral("<b>Wys\u0142ane: %1, pomini\u0119te: %2, nieudane: %3</b>")
                       .arg(wyslane_)
                       .arg(pominiete_)
                       .arg(bledy_);
    if (testowe_ > 0) suma += QStringLiteral(", tryb testowy: %1").arg(testowe_);
    // These rows are already inside the sums above, not beside them. With three sent, one held
    // back by an earlier run's record and one left without an answer now, the line reads 3 sent, 1
    // skipped, 1 failed, and this part says 2.
    if (niepewne_ > 0)
        suma += QStringLiteral("<br><font color=\"red\">Nie wiadomo, czy dotar\u0142y: %1. Tych e-maili nie wys\u0142ano "
                               "ponownie (nie wy\u015ble ich te\u017c \u017cadna kolejna wysy\u0142ka bez pytania); "
                               "sprawd\u017a u odbiorc\u00f3w, czy je dostali.</Font>")
                    .arg(niepewne_);
    RaportHtml = suma + Linia + RaportHtml;
}

void TWysylka::pokazRaport() {
    if (RaportHtml.isEmpty()) return;
    dodajSumy();
    if (Postep) Postep->Zakoncz(QStringLiteral("Ok"));
    // The connection is ended before the report is shown, so it is not held while the user reads.
    // KoniecSesji calls Zakoncz again at the end of the batch, so a second call has to be
    // harmless.
    if (sesja_) sesja_->Zakoncz();
    if (Podglad) {
        TPodglad p;
        p.Html = RaportHtml;
        p.Tryb = TPodglad::Raport;
        Podglad(p);
    }
}

// Works on Zaznaczone alone: a single row takes the same path as many, and the focused row plays
// no part. Przypomnienie is not set here but by the caller; without it the rows would go out as
// ordinary mail of TypMaila.
void TWysylka::WyslijPrzypomnienia() {
    RaportHtml.clear();
    KoniecSesji koniec{sesja_, ustawieniaSmtp_};
    rozpocznijLiczenie();
    pytajONiepewne(Zaznaczone);
    const int z = int(Zaznaczone.size());
    if (Postep) Postep->Rozpocznij(z, QStringLiteral("Wysy\u0142anie przypomnie\u0144... Prosz\u0119 czeka\u0107."));
    int nr = 0;
    // Tells the handler where a stop came from. Thrown by the progress between rows, it finds the
    // row already counted and reported; thrown inside WyslijMail, it leaves that row still to be
    // told.
    bool wWierszu = false;
    try {
        for (const TGrupaWierszy& g : Grupy(Zaznaczone)) {
            razem_ = g.Razem;
            wWierszu = true;
            WyslijMail(g.Wiersz, {}, std::nullopt, QString());
            wWierszu = false;
            razem_.clear();
            policzWiersz();
            // Moves by the rows served, not by letters. With three rows in groups of one and two,
            // PoWierszu hears 1 of 3 and then 3 of 3.
            nr += int(g.Razem.size()) + 1;
            if (PoWierszu) PoWierszu(nr, z, ostatni_);
            // Between two rows: an end asked for meanwhile stops here.
            for (qsizetype i = 0; i <= g.Razem.size(); ++i)
                if (Postep) Postep->Krok();
        }
    } catch (const TPrzerwanie&) {
        // A stop inside a row's exchange: that row is told too. The batch tool prints the report
        // of a stopped run: with its sums.
        razem_.clear();
        if (wWierszu) {
            policzWiersz();
            // The interrupted row has not moved nr yet, hence the + 1, which stands for its first
            // row whatever the size of the group.
            if (PoWierszu) PoWierszu(nr + 1, z, ostatni_);
        }
        dodajSumy();
        throw;
    }
    pokazRaport();
}

// The steps run from harmless to final: assembly, report heading, test mode, preview, building the
// message, the two locks, the checks under them, the record of a message in progress, the
// exchange, and then log and stamps. Each return before the exchange leaves its reason in the
// report and its result in ostatni_, which policzWiersz and PoWierszu read.
void TWysylka::WyslijMail(const TWierszTablicy& wiersz, const TZalaczniki& zalaczniki,
                          const std::optional<QString>& tematZDialogu, const QString& dodatkowaTresc) {
    // Read at the first row and kept, so settings changed during the batch take effect in the next
    // one. A bad port throws here, before anything is assembled, in test mode as well.
    if (!ustawieniaSmtp_) ustawieniaSmtp_ = UstawieniaSmtp();
    // The assembly adds its notes to this list; without the clearing, a due day mended for the
    // previous row would be reported under this one.
    WyczyscUwagi();
    // The fresh value has the result Blad, so a row that leaves by an exception, or by a return
    // that sets nothing else, does not keep the previous row's outcome.
    ostatni_ = {};
    const TWiadomosc m = ZlozWiadomosc(wiersz, tematZDialogu, dodatkowaTresc, zalaczniki);
    // Copied at once, so that a row which fails or is skipped further on can still be named to
    // PoWierszu.
    ostatni_.NazwaDo = m.NazwaDo;
    ostatni_.AdresDo = m.AdresDo;
    ostatni_.Temat = m.Temat;

    DodajDoRaportu(0, QStringLiteral("E-mail do: <b>") + jakoTekst(m.NazwaDo) + QStringLiteral("</b> Adres: <i>") +
                          jakoTekst(m.AdresDo) + QStringLiteral("</i><br>"));
    // The report shows the copy addresses as the row holds them, not the lists the assembly made
    // of them.
    const QString dw = wiersz.Tekst(QStringLiteral("ADRESYDW")).trimmed();
    const QString udw = wiersz.Tekst(QStringLiteral("ADRESYUDW")).trimmed();
    if (!dw.isEmpty()) DodajDoRaportu(0, QStringLiteral("DW: <i>") + jakoTekst(dw) + QStringLiteral("</i><br>"));
    if (!udw.isEmpty()) DodajDoRaportu(0, QStringLiteral("UDW: <i>") + jakoTekst(udw) + QStringLiteral("</i><br>"));
    // What the assembly had to mend (a due day the month lacks).
    for (const QString& uwaga : Uwagi()) DodajDoRaportu(3, jakoTekst(uwaga) + QStringLiteral("<br>"));
    if (m.Temat.trimmed().isEmpty()) {
        // A subject made only of variables that came out empty.
        DodajDoRaportu(2, QStringLiteral("E-mail nie zosta\u0142 wys\u0142any: po podstawieniu zmiennych jego temat "
                                         "jest pusty. Popraw temat wzoru \"") +
                              jakoTekst(NazwaWzoru()) + QStringLiteral("\" w opcji \"Ustawienia\", w zak\u0142adce "
                                                                       "\"Wzory e-mail\".<br>"));
        DodajDoRaportu(0, Linia);
        return;
    }

    const bool maks = Ustawienie(klucze::PODGLAD_MAX) == QLatin1String("1");
    const auto podglad = [&](int tryb, const QString& podpis) {
        // False means "go on" to the caller that asks for confirmation, so without a preview
        // window the message is sent unconfirmed rather than skipped.
        if (!Podglad) return false;
        TPodglad p;
        p.Html = m.Tresc;
        p.Tryb = tryb;
        p.Temat = m.Temat;
        p.Zalaczniki = m.Zalaczniki;
        p.Logo = m.Logo;
        p.Podpis = podpis;
        p.Maksymalizuj = maks;
        return Podglad(p);
    };

    // Placed before the locks, the record in progress and the session: a test row opens no
    // connection and writes neither log nor stamp. The preview's answer is ignored, as there is
    // nothing to confirm.
    if (Ustawienie(klucze::TRYBTEST) == QLatin1String("1")) {
        podglad(TPodglad::Widok, QStringLiteral("Tryb testowy - adres: ") + m.AdresDo);
        DodajDoRaportu(1, QStringLiteral("Tryb testowy - ok<br>"));
        DodajDoRaportu(0, Linia);
        ostatni_.Wynik = TWynikWiersza::TrybTestowy;
        return;
    }
    // Checked before the preview, so the user is not asked to confirm letters that will not be
    // tried.
    if (!logowanieOdrzucone_.isEmpty()) {
        // One refused login per batch: more attempts could lock the office's account.
        DodajDoRaportu(2, QStringLiteral("E-mail nie zosta\u0142 wys\u0142any: serwer pocztowy odrzuci\u0142 logowanie "
                                         "wcze\u015bniej w tej wysy\u0142ce (") +
                              jakoTekst(logowanieOdrzucone_) +
                              QStringLiteral("); kolejnych pr\u00f3b logowania nie podj\u0119to. Popraw u\u017cytkownika "
                                             "lub has\u0142o w ustawieniach i wy\u015blij ponownie.<br>"));
        DodajDoRaportu(0, Linia);
        return;
    }
    // The preview returns true when the operator skips the message. The setting is tested first,
    // so no window opens when previews are off.
    if (Ustawienie(klucze::PODGLAD) == QLatin1String("1") && podglad(TPodglad::Potwierdzenie, QString())) {
        DodajDoRaportu(3, QStringLiteral("Pomini\u0119ty przez operatora.<br>"));
        DodajDoRaportu(0, Linia);
        ostatni_.Wynik = TWynikWiersza::Pominiety;
        return;
    }

    // A file chosen in the dialog may be gone by now: the message goes without it, and the
    // report says so (the log row still lists every path chosen).
    TDaneWiadomosci d;
    d.NadawcaNazwa = m.NadawcaNazwa;
    d.NadawcaAdres = m.NadawcaAdres;
    d.Do = {{m.NazwaDo, m.AdresDo}};
    d.DW = m.AdresyDW;
    d.UDW = m.AdresyUDW;
    d.Temat = m.Temat;
    d.TrescHtml = m.Tresc;
    d.Logo = m.Logo;
    for (const QString& z : m.Zalaczniki) {
        // Only the list for the message is thinned out here; m.Zalaczniki stays whole, which is
        // what ZapiszLog later writes.
        if (QFileInfo::exists(z))
            d.Zalaczniki << z;
        else
            DodajDoRaportu(3, QStringLiteral("Nie znaleziono za\u0142\u0105cznika <i>") + jakoTekst(z) +
                                  QStringLiteral("</i>; e-mail idzie bez niego.<br>"));
    }
    TWiadomoscMime mime;
    QString bladMime;
    // Built before any lock is taken, so a message that cannot be built leaves nothing to release
    // and no record to remove.
    if (!TBudowaMime::Zbuduj(d, mime, bladMime)) {
        DodajDoRaportu(2, jakoTekst(bladMime) + QStringLiteral("<br>"));
        DodajDoRaportu(0, Linia);
        return;
    }

    // A run holds the row's own key of the dispatch while it sends, so that a second run that
    // finds the row taken can say so instead of blaming an editor.
    TBlokada wysylka(Polaczenie);
    // One key from company, shareholder, year and month serves both locks: with the prefix it
    // marks a dispatch in progress, without it the row's data. The prefixed one is taken first, so
    // two runs meet there and the loser reports another dispatch, while a failure on the plain key
    // is reported as an editor.
    const QString kluczDanych = TBlokada::KluczDanych(
        wiersz.Liczba(QStringLiteral("IDFIRMY")), wiersz.Liczba(QStringLiteral("IDUDZIALOWCA")),
        wiersz.Liczba(QStringLiteral("ROK")), wiersz.Liczba(QStringLiteral("MIESIAC")));
    if (!wysylka.Zablokuj(QStringLiteral("P7341_ZLD_WYSYLKA_") + kluczDanych)) {
        DodajDoRaportu(3, (Przypomnienie ? QStringLiteral("Przypomnienie nie zosta\u0142o wys\u0142ane")
                                         : QStringLiteral("E-mail nie zosta\u0142 wys\u0142any")) +
                              QStringLiteral(": ten wiersz wysy\u0142a w\u0142a\u015bnie inne uruchomienie "
                                             "wysy\u0142ki (innego u\u017cytkownika albo tavik-remind).<br>"));
        wysylka.Odblokuj();
        DodajDoRaportu(0, Linia);
        ostatni_.Wynik = TWynikWiersza::Wysylany;
        return;
    }
    TBlokada blokada(Polaczenie);
    if (!blokada.Zablokuj(kluczDanych)) {
        DodajDoRaportu(3, QStringLiteral("E-mail nie zosta\u0142 wys\u0142any, poniewa\u017c dane s\u0105 aktualnie "
                                         "edytowane przez innego u\u017cytkownika.<br>"));
        blokada.Odblokuj();
        DodajDoRaportu(0, Linia);
        ostatni_.Wynik = TWynikWiersza::Zablokowany;
        return;
    }
    // Under the lock: another run may have reminded the company meanwhile.
    if (Przypomnienie && !Ponownie) {
        const QString kiedy = TPrzypomnienia(Polaczenie, Parametry)
                                  .Wyslano(wiersz.Liczba(QStringLiteral("IDFIRMY")),
                                           wiersz.Liczba(QStringLiteral("IDUDZIALOWCA")),
                                           wiersz.Liczba(QStringLiteral("ROK")), wiersz.Liczba(QStringLiteral("MIESIAC")));
        if (!kiedy.isEmpty()) {
            DodajDoRaportu(3, QStringLiteral("Przypomnienie za ten miesi\u0105c zosta\u0142o ju\u017c wys\u0142ane (") +
                                  jakoTekst(kiedy) + QStringLiteral("); nie wys\u0142ano go ponownie.<br>"));
            blokada.Odblokuj();
            DodajDoRaportu(0, Linia);
            ostatni_.Wynik = TWynikWiersza::JuzPrzypomniany;
            return;
        }
    }

    // Earlier runs: a message that may have reached the server goes no second time.
    const QString kluczNiepewnej = KluczNiepewnej(wiersz);
    // Has to be read before this run writes its own record under the same key; the other way round
    // every row would find itself uncertain and be skipped.
    if (const QString kiedy = Parametry.CzytajTekst(TParametry::FirmaModulu, kluczNiepewnej);
        !kiedy.isEmpty() && !ponowNiepewne_) {
        DodajDoRaportu(3, QStringLiteral("<font color=\"red\">Wysy\u0142ka tego e-maila z ") + jakoTekst(kiedy) +
                              QStringLiteral(" sko\u0144czy\u0142a si\u0119, zanim serwer pocztowy potwierdzi\u0142 jego "
                                             "przyj\u0119cie: nie wiadomo, czy dotar\u0142. Nie wys\u0142ano go "
                                             "ponownie.</Font><br>"));
        blokada.Odblokuj();
        DodajDoRaportu(0, Linia);
        ++niepewne_;
        ostatni_.Wynik = TWynikWiersza::Niepewny;
        return;
    }
    // Before a byte of the message goes out: whatever ends this run, the next one knows.
    if (!Parametry.ZapiszTekst(TParametry::FirmaModulu, kluczNiepewnej,
                               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")))) {
        // Without the record, a run that broke off during the exchange would leave no trace, so
        // the message is not sent at all. Level 2 makes this a failed row, not a skipped one.
        DodajDoRaportu(2, QStringLiteral("E-mail nie zosta\u0142 wys\u0142any: nie uda\u0142o si\u0119 zapisa\u0107 w "
                                         "bazie danych, \u017ce jest w drodze (bez tego zapisu przerwana wysy\u0142ka "
                                         "mog\u0142aby go wys\u0142a\u0107 drugi raz).<br>"));
        blokada.Odblokuj();
        DodajDoRaportu(0, Linia);
        return;
    }
    // Removes the record once the outcome is known. A failed removal goes only to the log: the
    // record then stays, and a later run takes the message for uncertain, which at worst costs a
    // question or a skipped row, not a second letter.
    const auto rozlicz = [&] {
        if (!Parametry.Usun(TParametry::FirmaModulu, kluczNiepewnej))
            qCWarning(lcWysylka).noquote() << "zapis wysyłki w toku nie usunięty:" << kluczNiepewnej;
    };

    // The counter holds the rows done, so with 4 of 10 behind it the text says "5 z 10". The
    // larger of the two numbers is shown because a focused row may be sent with nothing selected:
    // the maximum is then 0, and the text says "1 z 1", not "1 z 0".
    if (Postep)
        Postep->UstawOpis(QStringLiteral("Wysy\u0142anie e-maila %1 z %2: %3 <%4>")
                              .arg(Postep->Licznik() + 1)
                              .arg(std::max(Postep->Maksimum(), Postep->Licznik() + 1))
                              .arg(m.NazwaDo.trimmed(), m.AdresDo));
    // The exchange runs on its own thread; meanwhile the window's events run, and a close or a
    // signal gives the message up.
    const TSesjaSmtp::TCzekanie czekaj = [this] {
        // Called first at every turn, so that the window's events run and a close asked for during
        // them is seen by the checks in the next line. A true result gives the message up.
        const bool dalej = Zglaszanie().Oddech();
        return !dalej || (Postep && Postep->Przerwano()) || ZakonczenieZadane();
    };
    // Made only when a row really reaches the exchange and used again for the following rows, so a
    // batch whose rows are all skipped creates no session.
    if (!sesja_) sesja_ = std::make_unique<TSesjaSmtp>(*ustawieniaSmtp_);
    const TWynikWysylki wynik = sesja_->Wyslij(mime, czekaj);
    // Copied out because KoniecSesji destroys the session, while LiczbaPolaczen must still answer
    // after the batch.
    polaczenia_ = sesja_->LiczbaPolaczen();
    // Three outcomes, each treating the record in progress differently: accepted (settled once the
    // send is recorded), perhaps accepted (the record stays), and certainly not accepted (removed,
    // so a later run may send).
    if (wynik.Przyjeta) {
        ++wyslane_;
        ostatni_.Wynik = TWynikWiersza::Wyslany;
        // From here on the letter is out, so trouble with the log or the stamps is reported at
        // level 3. A level 2 line would turn the result into Blad and count a delivered message as
        // failed.
        DodajDoRaportu(1, QStringLiteral("E-mail zosta\u0142 wys\u0142any<br>"));
        QString blad;
        bool zmieniono = false;
        // Log and stamp are separate transactions: if one fails, the other is still tried and
        // kept.
        const bool zapisany = ZapiszLog(wiersz, m, &blad, &zmieniono);
        if (!zapisany)
            DodajDoRaportu(3, QStringLiteral("Nie uda\u0142o si\u0119 zapisa\u0107 e-maila w rejestrze wys\u0142anych "
                                             "maili: ") +
                                  jakoTekst(blad) + QStringLiteral("<br>"));
        else if (zmieniono || !tekst::MiesciSieWCp1250(m.Tresc + m.Zalaczniki.join(QString())))
            // The register keeps Windows-1250 and its columns' lengths.
            DodajDoRaportu(3, QStringLiteral("W rejestrze wys\u0142anych maili znaki spoza strony kodowej "
                                             "Windows-1250 zapisano jako \"?\", a teksty d\u0142u\u017csze ni\u017c "
                                             "pole rejestru skr\u00f3cono (\u201e\u2026\u201d).<br>"));
        bool ostemplowany = ZapiszDateWysylki(wiersz);
        // The partners' rows that this one letter served carry its date as well, each under its
        // own lock: a row open in another user's editor is left as it is, and the report says so.
        for (const TWierszTablicy& r : razem_) {
            // A partner's stamp is tried even when an earlier one failed, because the write stands
            // before the && that joins the results. One failure among them leaves ostemplowany
            // false to the end.
            TBlokada blokadaWspolnika(Polaczenie);
            if (blokadaWspolnika.Zablokuj(TBlokada::KluczDanych(
                    r.Liczba(QStringLiteral("IDFIRMY")), r.Liczba(QStringLiteral("IDUDZIALOWCA")),
                    r.Liczba(QStringLiteral("ROK")), r.Liczba(QStringLiteral("MIESIAC")))))
                ostemplowany = ZapiszDateWysylki(r) && ostemplowany;
            else
                DodajDoRaportu(3, QStringLiteral("Daty wysy\u0142ki nie zapisano w wierszu wsp\u00f3lnika <i>") +
                                      jakoTekst(NazwaUdzialowca(r.Liczba(QStringLiteral("IDUDZIALOWCA")))) +
                                      QStringLiteral("</i>: dane s\u0105 aktualnie edytowane przez innego "
                                                     "u\u017cytkownika.<br>"));
        }
        // For a reminder the stamp is what keeps the next run from repeating it, so when it is
        // missing the record in progress takes over that part. For the other kinds the record is
        // removed even without a stamp, since the server's acceptance is known.
        if (!ostemplowany && Przypomnienie)
            DodajDoRaportu(3, QStringLiteral("Nie uda\u0142o si\u0119 zapisa\u0107, \u017ce przypomnienie wys\u0142ano; "
                                             "zosta\u0142 zapis wysy\u0142ki w toku, wi\u0119c kolejne wysy\u0142ki go "
                                             "nie powt\u00f3rz\u0105.<br>"));
        else if (!ostemplowany)
            DodajDoRaportu(3, QStringLiteral("Nie uda\u0142o si\u0119 zapisa\u0107 daty wysy\u0142ki na tablicy firm.<br>"));
        // Settled only when what records the send is written: otherwise the record in progress
        // stays and keeps later runs from sending it again.
        if (ostemplowany || !Przypomnienie) rozlicz();
    } else if (wynik.MoglaZostacPrzyjeta) {
        // The whole message went out and no answer came: it is not sent again, and the record
        // in progress stays for the next runs.
        ++niepewne_;
        // Level 2 makes the row a failed one, so it stands among the failed in the sums and also
        // in the separate number of uncertain messages.
        DodajDoRaportu(2, QStringLiteral("Nie wiadomo, czy serwer pocztowy przyj\u0105\u0142 e-mail: ") +
                              jakoTekst(wynik.Komunikat()) + QStringLiteral("<br>"));
    } else {
        rozlicz();
        // Keeps the server's words for the rest of the batch: the rows that follow stop at the
        // check before the preview and quote them.
        if (wynik.LogowanieOdrzucone) logowanieOdrzucone_ = wynik.Komunikat();
        // Tested first, so that a stop the user asked for appears as a notice and not as an error
        // of the server. After it come the server's own reply with its code, then a failure
        // described without a code, and last a general hint.
        if (wynik.Przerwana) {
            DodajDoRaportu(3, jakoTekst(wynik.Opis) + QStringLiteral(" E-mail nie zosta\u0142 wys\u0142any.<br>"));
        } else if (wynik.Kod != 0) {
            DodajDoRaportu(2, QStringLiteral("Serwer pocztowy zwr\u00f3ci\u0142 nast\u0119puj\u0105cy komunikat: ") +
                                  QString::number(wynik.Kod) + QLatin1Char(' ') + jakoTekst(wynik.Odpowiedz) +
                                  QStringLiteral(" <br>"));
        } else if (!wynik.Opis.isEmpty()) {
            DodajDoRaportu(2, QStringLiteral("Nie uda\u0142o si\u0119 wys\u0142a\u0107 e-maila: ") + jakoTekst(wynik.Opis) +
                                  QStringLiteral(" <br>"));
        } else {
            DodajDoRaportu(2, QStringLiteral("Niepoprawne parametry serwera pocztowego. Sprawd\u017a ustawienia "
                                             "programu.<br>"));
        }
    }
    // Released only after the log and the stamp, so no editor takes the row between the server's
    // answer and the date written into it.
    blokada.Odblokuj();
    DodajDoRaportu(0, Linia);
    // A close or a signal: the batch ends here, the lock released and the message settled.
    if (wynik.Przerwana) throw TPrzerwanie{};
}

// Called when the message is already accepted, so a database error is not thrown but returned as
// false with its text: the batch goes on, and the stamp is still tried.
bool TWysylka::ZapiszLog(const TWierszTablicy& wiersz, const TWiadomosc& m, QString* blad, bool* zmieniono) {
    fb::Database& baza = Polaczenie.BazaGlowna;
    bool zmiana = false;
    // What a Windows-1250 column of `dlugosc` characters can hold: "?" for what the code page
    // lacks, and a text too long cut so that its end shows it was cut.
    const auto pole = [&zmiana](const QString& t, int dlugosc) {
        // Counts the characters the code page lacks, each replaced by "?" in the result.
        int zastapione = 0;
        QString w = tekst::TylkoCp1250(t, &zastapione);
        // The cut leaves room for the ellipsis, which Windows-1250 has: a name of 305 characters
        // in a column of 300 keeps 299 and ends in "…", 300 in all.
        if (w.size() > dlugosc) w = w.left(dlugosc - 1) + QChar(0x2026);
        if (zastapione > 0 || w != t) zmiana = true;
        return w;
    };
    try {
        QString firma, udzialowiec;
        // The left join keeps the company's name when the row has no shareholder (id 0): the
        // partner's name is then null. Without a company of that id both texts stay empty, and the
        // log row is written all the same.
        if (const std::optional<fb::Row> w =
                fb::first(baza,
                          QStringLiteral("select distinct f.fullname firma, u.imie_pierwsze||' '||u.nazwisko "
                                         "udzialowiec from ad_firms f left join q7_udzialowcy u on u.id = :IDU where "
                                         "f.id = :IDF"),
                          {{"IDU", wiersz.Liczba(QStringLiteral("IDUDZIALOWCA"))},
                           {"IDF", wiersz.Liczba(QStringLiteral("IDFIRMY"))}})) {
            firma = w->field(0).toString();
            udzialowiec = w->field(1).toString();
        }
        // Every path is followed by the separator, the last one too: two files give "a.pdf; b.pdf;
        // ".
        QString lista;
        for (const QString& z : m.Zalaczniki) lista += z + QStringLiteral("; ");
        fb::WriteGuard zapis(baza);
        // A generator stands outside the transaction, so the number is used up even when the
        // insert fails: gaps in the ids are normal.
        const int id = int(baza.generatorValue(QStringLiteral("P7341_ZLD_LOG_GEN")));
        fb::exec(baza,
                 QStringLiteral("insert into P7341_ZLD_LOG (id, FIRMA, UDZIALOWIEC, DATA_WYSLANIA, UZYTKOWNIK, "
                                "TYP_MAILA, ADRES_EMAIL_DO, TEMAT, TERESC, ZALACZNIKI) values (:ID, :FIRMA, "
                                ":UDZIALOWIEC, :DATA, :UZYTKOWNIK, :TYP, :ADRES, :TEMAT, :TRESC, :ZALACZNIKI)"),
                 {{"ID", id},
                  // The columns' lengths as the schema makes them.
                  {"FIRMA", pole(firma, 300)},
                  {"UDZIALOWIEC", pole(udzialowiec, 300)},
                  {"DATA", QDateTime::currentDateTime()},
                  {"UZYTKOWNIK", pole(Polaczenie.NazwaUzytkownika, 100)},
                  {"TYP", TypMaila},
                  {"ADRES", pole(m.AdresDo, 200)},
                  {"TEMAT", pole(m.Temat, 200)},
                  // The register reads the body and the list as Windows-1250 bytes.
                  {"TRESC", fb::Value::blob(tekst::DoCp1250(m.Tresc))},
                  {"ZALACZNIKI", fb::Value::blob(tekst::DoCp1250(lista))}});
        zapis.commit();
        // Set only after a successful commit; on failure the caller's value stays as it was. It
        // covers the texts that went through pole, not the body and the attachment list, which is
        // why WyslijMail tests those two itself.
        if (zmieniono) *zmieniono = zmiana;
        return true;
    } catch (const fb::Error& e) {
        // The raw message goes to the program's log, the text made by TekstBledu to the caller for
        // the report.
        qCWarning(lcWysylka).noquote() << "wpis do rejestru wysłanych nieudany:" << e.message();
        if (blad) *blad = Polaczenie.TekstBledu(e);
        return false;
    }
}

// Records the send in one of two places: a reminder through TPrzypomnienia, a notice in the date
// column of its month row. WyslijMail calls it for the row of the letter and then for each
// partner's row it served, so it must work from the row handed in and not from the batch.
bool TWysylka::ZapiszDateWysylki(const TWierszTablicy& wiersz) {
    if (Przypomnienie) {
        try {
            return TPrzypomnienia(Polaczenie, Parametry)
                .ZapiszWyslanie(wiersz.Liczba(QStringLiteral("IDFIRMY")), wiersz.Liczba(QStringLiteral("IDUDZIALOWCA")),
                                wiersz.Liczba(QStringLiteral("ROK")), wiersz.Liczba(QStringLiteral("MIESIAC")),
                                QDateTime::currentDateTime());
        } catch (const fb::Error& e) {
            qCWarning(lcWysylka).noquote() << "przypomnienie nie zapisane:" << e.message();
            return false;
        }
    }
    const QString kolumna = KolumnaDatyMaila(TypMaila);
    // The free message has no column to stamp, and that counts as success; false would put a
    // warning about an unsaved date into the report of every such message.
    if (kolumna.isEmpty()) return true;
    fb::Database& baza = Polaczenie.BazaGlowna;
    try {
        fb::WriteGuard zapis(baza);
        // A column name cannot be a bound parameter, so it is put into the text; it comes from
        // KolumnaDatyMaila, while the row's id is bound. The time is the database server's,
        // whereas the log row takes this computer's clock, so the two may differ a little.
        fb::exec(baza, QStringLiteral("Update P7341_ZLD_DANE SET %1 = current_timestamp where ID = :IDD").arg(kolumna),
                 {{"IDD", wiersz.Liczba(QStringLiteral("ID"))}});
        zapis.commit();
        return true;
    } catch (const fb::Error& e) {
        qCWarning(lcWysylka).noquote() << "data wysyłki nie zapisana:" << e.message();
        return false;
    }
}

}  // namespace tavik
