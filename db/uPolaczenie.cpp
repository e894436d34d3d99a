/*
 * Opens the main database and a company database with the settings the host reports, and logs the
 * reason when it cannot. Konfiguruj fills Baza from that report and the host's config.xml, with
 * the deployment INI file supplying defaults and the key; Polacz and PolaczZFirma open their
 * connections from Baza, so Konfiguruj has to come first. Start-up and connection failures end in
 * a log beside the module, connection failures also in OstatniBlad. Alongside stand a progress
 * reporter that stops long work by throwing, and a builder of the list of years.
 */
#include "db/uPolaczenie.h"

#include "db/uBlokada.h"

#include "platform/zakonczenie/Zakonczenie.h"
#include "platform/fb/embedded.h"

#include "platform/text/Cp1250.h"
#include "platform/text/TekstXml.h"
#include "platform/crypto/krypto.h"
#include "hostapi/Q7Blokady.h"
#include "hostapi/Q7FormatyDat.h"
#include "db/uKonfiguracja.h"

#include <pugixml.hpp>

#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace tavik {

namespace {

const QString Separator = QString(89, QLatin1Char('='));

// The result ends in a slash so that callers can append a bare file name: "C:/M/x.dll" gives
// "C:/M/". A root folder already has its slash, hence the test.
QString folderPliku(const QString& sciezka) {
    const QFileInfo fi(sciezka);
    QString folder = fi.absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// The host's configuration file as text, with the database password attribute masked, for the
// log. The mask works on the decoded text, so it holds in whatever encoding the file is; a file
// whose encoding cannot be read is taken byte for byte (its ASCII, and with it the attribute,
// stays readable). A value that never closes is masked to the end of the file.
QString tekstBezHasla(const QByteArray& zawartosc) {
    QString tekst = tekst::TekstXml(zawartosc).value_or(QString::fromLatin1(zawartosc));
    // Group 1 keeps the attribute name, the equals sign and the spacing; the value, in either
    // quote style, gives way to eight asterisks, so not even its length shows. DATABASE_PASSWORD =
    // 'abc' becomes DATABASE_PASSWORD = "********".
    static const QRegularExpression haslo(
        QStringLiteral("(DATABASE_PASSWORD\\s*=\\s*)(\"[^\"]*\"?|'[^']*'?)"),
        QRegularExpression::CaseInsensitiveOption);
    tekst.replace(haslo, QStringLiteral("\\1\"********\""));
    return tekst;
}

// The text after "klucz=" in the section of an INI file, as it stands on its line (trimmed).
QString surowaWartosc(const QString& plik, const QString& sekcja, const QString& klucz) {
    // Walks the lines with the current section kept in `biezaca`; section and key match in any
    // letter case. The last matching line wins, and a missing file, section or key gives an empty
    // string. Only the first equals sign divides key from value, so "certyfikat=CN=A, O=B" gives
    // "CN=A, O=B".
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString biezaca;
    QString wynik;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QString linia = QString::fromUtf8(l).trimmed();
        if (linia.startsWith(QLatin1Char('[')) && linia.endsWith(QLatin1Char(']'))) {
            biezaca = linia.mid(1, linia.size() - 2).trimmed();
            continue;
        }
        const int rowna = linia.indexOf(QLatin1Char('='));
        if (rowna > 0 && biezaca.compare(sekcja, Qt::CaseInsensitive) == 0 &&
            linia.left(rowna).trimmed().compare(klucz, Qt::CaseInsensitive) == 0)
            wynik = linia.mid(rowna + 1).trimmed();
    }
    return wynik;
}

}  // namespace

// --- deployment settings ---------------------------------------------------------------

QString TUstawieniaWdrozenia::SciezkaPliku(const QString& sciezkaModulu) {
    return folderPliku(sciezkaModulu) + QStringLiteral("P7341.ini");
}

// A missing file returns the struct's own defaults, and a number that does not parse or lies out
// of range leaves its default in place.
TUstawieniaWdrozenia TUstawieniaWdrozenia::Wczytaj(const QString& sciezkaPliku) {
    TUstawieniaWdrozenia u;
    if (!QFileInfo::exists(sciezkaPliku)) return u;
    QSettings ini(sciezkaPliku, QSettings::IniFormat);
    u.KluczKonfiguracji = ini.value(QStringLiteral("host/klucz_konfiguracji")).toString().trimmed();
    u.DomyslnyUzytkownik = ini.value(QStringLiteral("baza/uzytkownik")).toString().trimmed();
    bool ok = false;
    const int czas = ini.value(QStringLiteral("baza/czas_polaczenia")).toString().trimmed().toInt(&ok);
    // Accepted from 1 to 600: "15" is taken, while "0", "601" and "15s" keep the default.
    if (ok && czas >= 1 && czas <= 600) u.CzasPolaczenia = czas;
    // The default password is kept enciphered with the configuration key, as the host keeps its own.
    const QString szyfr = ini.value(QStringLiteral("baza/haslo")).toString().trimmed();
    // Needs KluczKonfiguracji, so that key has to be read before this point. A text that does not
    // decipher leaves DomyslneHaslo as it was, without a message.
    if (!szyfr.isEmpty()) {
        if (auto haslo = krypto::odszyfrujHaslo(szyfr, u.KluczKonfiguracji)) u.DomyslneHaslo = *haslo;
    }
    u.AdresAktualizacji = ini.value(QStringLiteral("aktualizacje/adres")).toString().trimmed();
    // A subject written without quotes around it is taken as written (the INI reader would cut it
    // at its commas and drop the quotes inside, which belong to its values); in quotes, as the
    // INI reader gives it.
    const QString surowy = surowaWartosc(sciezkaPliku, QStringLiteral("aktualizacje"), QStringLiteral("certyfikat"));
    u.CertyfikatAktualizacji = surowy.startsWith(QLatin1Char('"'))
                                   ? ini.value(QStringLiteral("aktualizacje/certyfikat")).toString().trimmed()
                                   : surowy;
    u.StronaWsparcia = ini.value(QStringLiteral("wsparcie/strona")).toString().trimmed();
    u.KluczHasel = ini.value(QStringLiteral("poczta/klucz")).toString().trimmed();
    u.OdswiezanieTablicy = ini.value(QStringLiteral("tablica/odswiezanie")).toString().trimmed();
    const QString ca = ini.value(QStringLiteral("poczta/plik_ca")).toString().trimmed();
    // A relative name is looked up beside the INI file, not in the working directory, which
    // belongs to the host process; an absolute path stays as given.
    if (!ca.isEmpty()) u.PlikCA = QFileInfo(QFileInfo(sciezkaPliku).absoluteDir(), ca).absoluteFilePath();
    const int czasPoczty = ini.value(QStringLiteral("poczta/czas_oczekiwania")).toString().trimmed().toInt(&ok);
    // toInt sets `ok` anew, so the outcome of the earlier parse does not carry over to this one.
    if (ok && czasPoczty >= 1 && czasPoczty <= 3600) u.CzasPoczty = czasPoczty;
    return u;
}

// --- TPolaczenie ------------------------------------------------------------------------

TPolaczenie::TPolaczenie() = default;

TPolaczenie::~TPolaczenie() {
    // The company connection goes first; disconnect rolls back what is still open.
    BazaFirmy.disconnect();
    // Locks tied to this connection are let go while it is still open; otworz and Polacz keep the
    // same order.
    q7::ZwolnijBlokady(&BazaGlowna);
    BazaGlowna.disconnect();
}

// Puts the given settings in place of those Wdrozenie would read from the INI file. A reference
// obtained from Wdrozenie before this call refers to the replaced object and must not be used
// afterwards.
void TPolaczenie::UstawWdrozenie(const TUstawieniaWdrozenia& ustawienia) {
    wdrozenie_ = std::make_unique<TUstawieniaWdrozenia>(ustawienia);
}

// Reads the INI file at the first call and keeps the result, so SciezkaModulu has to be set by
// then; later changes to the path or the file are not seen.
const TUstawieniaWdrozenia& TPolaczenie::Wdrozenie() const {
    if (!wdrozenie_)
        wdrozenie_ = std::make_unique<TUstawieniaWdrozenia>(
            TUstawieniaWdrozenia::Wczytaj(TUstawieniaWdrozenia::SciezkaPliku(SciezkaModulu)));
    return *wdrozenie_;
}

// Prepares a connection but opens none. The host's report gives the address, and config.xml gives
// the user and password of the server entry with the same name. False means that a log was
// attempted and that Baza may be only partly filled.
bool TPolaczenie::Konfiguruj(const TKonfiguracja& k, int numerFirmy, int idUzytkownika) {
    NumerFirmy = numerFirmy;
    IdUzytkownika = idUzytkownika;
    Baza.NazwaKonfiguracji = k.Nazwa;
    Baza.Sciezka = k.Sciezka;
    Baza.StringPolaczenia = k.StringPolaczenia;
    Baza.Serwer = k.Serwer;
    Baza.IP = k.IP;
    Baza.Port = k.Port;
    // A value outside 0 to 4, such as the -1 of an unfilled TKonfiguracja, becomes 0.
    Baza.Protokol = (k.Protokol >= 0 && k.Protokol <= 4) ? k.Protokol : 0;

    // Plain concatenation: SciezkaHosta has to end with a separator.
    const QString plik = SciezkaHosta + QStringLiteral("config.xml");
    try {
        // The nodes in `wezly` and `ostatni` point into `dokument`, so it is declared outside the
        // block that loads it and must stay alive as long as they are used.
        pugi::xml_document dokument;
        pugi::xpath_node_set wezly;
        QFile f(plik);
        if (f.open(QIODevice::ReadOnly)) {
            // Decoded as its declaration or byte-order mark says (the host saves it as UTF-8,
            // UTF-16 or Windows-1250), then parsed as the UTF-8 that makes of it; a file that
            // cannot be decoded has no entries.
            const std::optional<QByteArray> dane = tekst::TekstXmlUtf8(f.readAll());
            if (dane && dokument.load_buffer(dane->constData(), size_t(dane->size()),
                                             pugi::parse_default, pugi::encoding_utf8))
                wezly = dokument.select_nodes("/brevikq7/configuration/servers/server");
        }
        // The name has to occur exactly once: with two servers of the same name there is no
        // telling whose user and password apply. A file that is missing or does not parse leaves
        // `wezly` empty and ends in the same message. Spaces around the name in the file are
        // ignored, letter case is not.
        int trafienia = 0;
        pugi::xml_node ostatni;
        for (const pugi::xpath_node& w : wezly) {
            const QString nazwa = QString::fromUtf8(w.node().attribute("NAME").value()).trimmed();
            if (nazwa == Baza.NazwaKonfiguracji) {
                ++trafienia;
                ostatni = w.node();
            }
        }
        if (trafienia != 1) {
            const QString komunikat =
                QStringLiteral("W pliku ") + plik +
                QStringLiteral(" nie znaleziono konfiguracji o nazwie: ") + QLatin1Char('"') +
                Baza.NazwaKonfiguracji + QLatin1Char('"') +
                QStringLiteral(" lub nazwa konfiguracji nie jest nazwą unikalną!");
            ZapiszBladUruchomienia(komunikat, Baza, Baza.StringPolaczenia);
            return false;
        }
        const TUstawieniaWdrozenia& wd = Wdrozenie();
        const QString uzytkownik =
            QString::fromUtf8(ostatni.attribute("DATABASE_USER").value()).trimmed();
        // User and password fall back to the deployment defaults separately, so an entry may give
        // one and leave the other out.
        Baza.Uzytkownik = uzytkownik.isEmpty() ? wd.DomyslnyUzytkownik : uzytkownik;
        const QString haslo =
            QString::fromUtf8(ostatni.attribute("DATABASE_PASSWORD").value()).trimmed();
        if (haslo.isEmpty()) {
            Baza.Haslo = wd.DomyslneHaslo;
        } else {
            // A password given in config.xml has to be enciphered with KluczKonfiguracji; one that
            // does not open stops the start here and is not replaced by the default.
            const auto odszyfrowane = krypto::odszyfrujHaslo(haslo, wd.KluczKonfiguracji);
            if (!odszyfrowane) {
                // Without a log the start-up message would point at a file that is not there.
                ZapiszBladUruchomienia(
                    QStringLiteral("Nie udało się odszyfrować hasła bazy danych (DATABASE_PASSWORD) "
                                   "konfiguracji ") +
                        QLatin1Char('"') + Baza.NazwaKonfiguracji + QLatin1Char('"') +
                        QStringLiteral(" w pliku ") + plik +
                        QStringLiteral(". Sprawdź klucz konfiguracji w pliku ") +
                        TUstawieniaWdrozenia::SciezkaPliku(SciezkaModulu) + QLatin1Char('.'),
                    Baza, Baza.StringPolaczenia);
                return false;
            }
            Baza.Haslo = *odszyfrowane;
        }
        return true;
    } catch (const std::exception& e) {
        ZapiszBladUruchomienia(QStringLiteral("Błąd przetwarzania pliku ") + plik +
                                   QStringLiteral(": ") + QString::fromUtf8(e.what()),
                               Baza, Baza.StringPolaczenia);
        return false;
    }
}

// Opens either connection anew with the user and password in Baza. An attachment already open is
// closed first, after its locks, so a repeated call reconnects. A failed connect does not throw
// fb::Error to the caller: its text goes to OstatniBlad and the log, and the result is false.
bool TPolaczenie::otworz(fb::Database& baza, const QString& nazwa) {
    q7::ZwolnijBlokady(&baza);
    baza.disconnect();
    baza.setName(nazwa);
    baza.setUser(Baza.Uzytkownik);
    baza.setPassword(Baza.Haslo);
    baza.setConnectTimeout(Wdrozenie().CzasPolaczenia);
    try {
        baza.connect();
    } catch (const fb::Error& e) {
        ZapiszBladPolaczenia(nazwa, OpisBladuOtwarcia(nazwa, e));
    }
    return baza.connected();
}

// Only isc_already_opened earns the longer explanation; other errors pass through in the engine's
// own words.
QString OpisBladuOtwarcia(const QString& nazwaBazy, const fb::Error& blad) {
    if (!blad.hasCode(isc_already_opened)) return blad.message();
    // Another process opened the file for itself alone (an engine not started from the
    // installation's engine folder): say who, the engine's own text follows as a detail.
    const std::vector<fb::FileHolder> trzymajacy = fb::holdersOf(nazwaBazy);
    QString tekst = QStringLiteral("Bazę danych otworzył na wyłączność inny program");
    // With no holder found the wording stays general instead of naming a program.
    tekst += trzymajacy.empty() ? QStringLiteral(" (innego użytkownika albo innej instalacji)")
                                : QStringLiteral(": ") + fb::describeHolders(trzymajacy);
    tekst += QStringLiteral(", a nie dzieli jej z innymi. Zamknij ten program i spróbuj ponownie.");
    return tekst + QStringLiteral("\n\r") + blad.message();
}

// OstatniBlad keeps the latest failure only. It is set before the log is written, so the text is
// there even when the log file cannot be.
void TPolaczenie::ZapiszBladPolaczenia(const QString& nazwaBazy, const QString& tekstBledu) {
    OstatniBlad = QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ") + nazwaBazy +
                  QStringLiteral("\n\r") + tekstBledu;
    ZapiszBladUruchomienia(OstatniBlad, Baza, nazwaBazy);
}

// Opens the main database, then reads who the user is by the IdUzytkownika that Konfiguruj stored.
// An id with no row in AD_USERS is no failure: the placeholder names and the false CzyAdmin set
// here stay, and the result is still true.
bool TPolaczenie::Polacz() {
    if (!otworz(BazaGlowna, Baza.StringPolaczenia)) return false;
    NazwaUzytkownika = QStringLiteral("Nieznany");
    IdentyfikatorUzytkownika = QStringLiteral("Brak");
    CzyAdmin = false;
    // A database that lets us in but not at its users (no rights on AD_USERS, a damaged file)
    // is of no use either: the start fails as for a connection that cannot be made.
    try {
        if (const std::optional<fb::Row> u = fb::first(
                BazaGlowna,
                QStringLiteral("Select  u.NAME,  u.IDENTIFIER,  u.ISADMIN  From AD_USERS u  Where u.ID = :ID"),
                {{"ID", IdUzytkownika}})) {
            NazwaUzytkownika = u->field(0).toString();
            IdentyfikatorUzytkownika = u->field(1).toString();
            // Only the exact text "T" makes an administrator; other text does not.
            CzyAdmin = u->field(2).toString() == QLatin1String("T");
        }
        // The name lives in the session context of the connection, so it has to be noted again
        // after each reconnect, as happens here. UstawUzytkownika swallows its own database
        // errors, so trouble there does not fail the start.
        TBlokada::UstawUzytkownika(BazaGlowna, NazwaUzytkownika);
    } catch (const fb::Error& e) {
        ZapiszBladPolaczenia(Baza.StringPolaczenia, e.message());
        // The connection itself had succeeded, so it is closed here to keep BazaGlowna in step
        // with the false that is returned.
        q7::ZwolnijBlokady(&BazaGlowna);
        BazaGlowna.disconnect();
        return false;
    }
    return true;
}

namespace {

// Whether the attachment still answers a statement.
bool odpowiada(fb::Database& baza) {
    // connected() settles only the closed case; for an open attachment a one-row statement has to
    // come back.
    if (!baza.connected()) return false;
    try {
        fb::scalar(baza, QStringLiteral("select 1 from rdb$database"));
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

}  // namespace

// True when the error carries one of the shutdown, network or lost-connection codes listed. The
// casts give the braced list a single element type, which the loop needs.
bool UtraconoPolaczenie(const fb::Error& blad) {
    for (const intptr_t kod : {intptr_t(isc_att_shutdown), intptr_t(isc_shutdown), intptr_t(isc_network_error),
                               intptr_t(isc_net_read_err), intptr_t(isc_net_write_err), intptr_t(isc_conn_lost),
                               intptr_t(isc_lost_db_connection), intptr_t(isc_bad_db_handle)})
        if (blad.hasCode(kod)) return true;
    return false;
}

// Gives the text to show for a database error. An ordinary error passes unchanged; a lost
// connection sets PolaczenieUtracone, which is not cleared here, goes to the log and comes back as
// the full connection message. When the main connection is already closed, whatever error comes in
// counts as a loss.
QString TPolaczenie::TekstBledu(const fb::Error& blad) {
    const bool utracone = UtraconoPolaczenie(blad) || !BazaGlowna.connected();
    if (!utracone) return blad.message();
    PolaczenieUtracone = true;
    // Most of the module's statements go to the main database; the company database is named
    // only when it is the one that stopped answering.
    const bool firma = odpowiada(BazaGlowna) && BazaFirmy.connected() && !odpowiada(BazaFirmy);
    // When neither database answers, `firma` is false and the main one is named, since it is asked
    // first.
    const fb::Database& baza = firma ? BazaFirmy : BazaGlowna;
    // A connection without a name is reported under the configured connection string.
    ZapiszBladPolaczenia(baza.name().isEmpty() ? Baza.StringPolaczenia : baza.name(), blad.message());
    return OstatniBlad;
}

bool TPolaczenie::PolaczZFirma(int numerFirmy) {
    return otworz(BazaFirmy, SciezkaBazyFirmy(numerFirmy));
}

// Company databases are expected in the main database's folder, with its extension.
// "C:\DB\MAIN.FDB" and company 7 give the folder "C:\DB\" and the result "C:\DB\F00007.FDB", from
// which NumerFirmyZeSciezki can read the 7 back.
QString TPolaczenie::SciezkaBazyFirmy(int numerFirmy) const {
    const QString& s = Baza.StringPolaczenia;
    QChar separator = QLatin1Char('\\');
    // A slash separates folders only when the string has no backslash at all: "/db/main.fdb"
    // splits at its slashes, a mixed path at its backslashes.
    if (!s.contains(QLatin1Char('\\')) && s.contains(QLatin1Char('/'))) separator = QLatin1Char('/');
    const int kropka = s.lastIndexOf(QLatin1Char('.'));
    const QString rozszerzenie = kropka >= 0 ? s.mid(kropka + 1) : QString();
    // Without a separator lastIndexOf gives -1 and the folder is empty, so "MAIN.FDB" becomes
    // "F00007.FDB".
    const QString folder = s.left(s.lastIndexOf(separator) + 1);
    return folder + QLatin1Char('F') + QStringLiteral("%1").arg(numerFirmy, 5, 10, QLatin1Char('0')) +
           (kropka >= 0 ? QStringLiteral(".") + rozszerzenie : QString());
}

// Looks the company up by number in AD_FIRMS and its rights by the id found there. A row from
// either half of the union is enough, so duplicates do not matter. The condition on au.id drops
// the rows that the right joins keep without a user, which leaves plain matches.
bool TPolaczenie::MaPrawoDoFirmy(int numerFirmy) {
    if (IdUzytkownika == 0 || numerFirmy == 0) return false;
    bool jest = false;
    try {
        // Rights given to the user himself, then rights given to any of his groups.
        jest = fb::first(BazaGlowna,
                         QStringLiteral("Select 1 From AD_USERS au "
                                        "  left join AD_GROUPS_USERS_RELATIONS agur on agur.userid = au.id "
                                        "  right join AD_FIRM_RIGHTS fr on fr.userid = au.id "
                                        "Where au.id = :IDU "
                                        "  and fr.firmid in (Select f.id From AD_FIRMS f Where f.number = :NR) "
                                        "Union all "
                                        "Select 1 From AD_USERS au "
                                        "  left join AD_GROUPS_USERS_RELATIONS agur on agur.userid = au.id "
                                        "  right join AD_FIRM_RIGHTS fr on fr.groupid = agur.groupid "
                                        "Where au.id = :IDU "
                                        "  and fr.firmid in (Select f.id From AD_FIRMS f Where f.number = :NR)"),
                         {{"IDU", IdUzytkownika}, {"NR", numerFirmy}})
                   .has_value();
    } catch (const fb::Error&) {
        // A query that cannot run counts as no right, and the caller gets the same refusal text.
        jest = false;
    }
    if (jest) {
        OstatniBlad.clear();
        return true;
    }
    OstatniBlad = QStringLiteral("Użytkownik nie ma prawa dostępu do firmy nr: ") +
                  QString::number(numerFirmy);
    return false;
}

// Builds the log in memory and writes it under a name made from the date, so a second failure on
// the same day replaces the first. `stringPolaczenia` is the database actually tried, which for a
// company database differs from baza.StringPolaczenia.
void TPolaczenie::ZapiszBladUruchomienia(const QString& komunikat, const Rbaza& baza,
                                        const QString& stringPolaczenia) const {
    const QDateTime teraz = QDateTime::currentDateTime();
    QString nazwa = QStringLiteral("ErrorLog_") + q7::DataNaTekst(teraz.date()) + QStringLiteral(".Txt");
    // Keeps the file name free of spaces whatever form DataNaTekst gives the date.
    nazwa.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString plik = folderPliku(SciezkaModulu) + nazwa;

    static const char* const protokoly[] = {
        "Protokół: nr 0 - npNone", "Protokół: nr 1 - npTCP", "Protokół: nr 2 - npNetBUI",
        "Protokół: nr 3 - npLocal", "Protokół: nr 4 - npRemote"};
    // Guards the index into `protokoly`, whatever the struct passed in holds.
    const int p = (baza.Protokol >= 0 && baza.Protokol <= 4) ? baza.Protokol : 0;

    QStringList linie;
    linie << QStringLiteral("BŁĄD URUCHOMIENIA MODUŁU!") << Separator
          << QStringLiteral("Czas: ") + q7::DataCzasNaTekst(teraz)
          << QStringLiteral("Błąd: ") + komunikat << Separator
          << QStringLiteral("Nazwa konfiguracji: ") + baza.NazwaKonfiguracji
          << QStringLiteral("Rzeczywisty string połączenia: ") + stringPolaczenia
          << QStringLiteral("Ścieżka: ") + baza.Sciezka
          << QStringLiteral("String połączenia: ") + baza.StringPolaczenia
          << QStringLiteral("Serwer: ") + baza.Serwer << QStringLiteral("IP: ") + baza.IP
          << QStringLiteral("Port: ") + baza.Port << QString::fromUtf8(protokoly[p])
          << QStringLiteral("Ścieżka do biblioteki modułu: ") + SciezkaModulu
          << QStringLiteral("Ścieżka do programu BREVIK SQL: ") + SciezkaHosta;
    const QString konfiguracja = SciezkaHosta + QStringLiteral("config.xml");
    QFile cfg(konfiguracja);
    // When config.xml cannot be opened the log goes out without this section.
    if (cfg.open(QIODevice::ReadOnly)) {
        const QByteArray zawartosc = cfg.readAll();
        linie << QString() << QString() << Separator << QFileInfo(konfiguracja).absoluteFilePath()
              << Separator << QStringLiteral("Plik konfiguracyjny programu BREVIK SQL: ");
        QString tekst = tekstBezHasla(zawartosc);
        // Line ends are brought to a single \n before the split; otherwise a file with \r\n would
        // come out as \r\r\n after the join below.
        tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        linie << tekst.split(QLatin1Char('\n'));
    }
    QSaveFile wyjscie(plik);
    // A log that cannot be opened is given up quietly. QSaveFile puts the new text in place only
    // at commit, so an interrupted write leaves the earlier log whole.
    if (!wyjscie.open(QIODevice::WriteOnly)) return;
    wyjscie.write(tekst::DoCp1250(linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    wyjscie.commit();
}

// --- TRaport ----------------------------------------------------------------------------

void TRaport::Rozpocznij(int maksimum, const QString& opis) {
    // Progress goes to Zglaszanie in any case and to the bar only when pasek_ is set. An
    // interruption noted earlier in przerwij_ is not cleared by a new start.
    maksimum_ = maksimum;
    licznik_ = 0;
    opis_ = opis;
    Zglaszanie().Postep(opis, 0, maksimum);
    if (!pasek_) return;
    pasek_->UstawMaksimum(maksimum);
    pasek_->UstawPozycje(0);
    pasek_->UstawSzczyt(0);
    pasek_->UstawOpis(opis);
}

// Counts the step before reporting it, so with a maximum of 3 the first call shows 1 of 3. It can
// throw TPrzerwanie, so a caller has to be ready to unwind at each step. Once Oddech has said
// stop, przerwij_ stays set and further calls throw as well.
void TRaport::Krok() {
    ++licznik_;
    if (pasek_) {
        pasek_->UstawPozycje(licznik_);
        pasek_->UstawSzczyt(licznik_);
    }
    Zglaszanie().Postep(opis_, licznik_, maksimum_);
    // Lets the window repaint in the middle of a long operation.
    if (!Zglaszanie().Oddech()) przerwij_ = true;
    // A program asked to end from outside stops here as on its owner's request.
    if (przerwij_ || ZakonczenieZadane()) throw TPrzerwanie{};
}

// The count jumps to the maximum, so progress ends full even when fewer steps were made.
void TRaport::Zakoncz(const QString& opis) {
    licznik_ = maksimum_;
    opis_ = opis;
    Zglaszanie().Postep(opis, maksimum_, maksimum_);
    if (!pasek_) return;
    pasek_->UstawPozycje(maksimum_);
    pasek_->UstawSzczyt(maksimum_);
    pasek_->UstawOpis(opis);
}

// Changes the words without moving the count; later steps repeat the new text, as it is kept in
// opis_.
void TRaport::UstawOpis(const QString& opis) {
    opis_ = opis;
    Zglaszanie().Postep(opis, licznik_, maksimum_);
    if (pasek_) pasek_->UstawOpis(opis);
}

// --- TDbutils ---------------------------------------------------------------------------

QString TDbutils::ListaLat() { return ListaLat(QDate::currentDate()); }

// Lists one year per line, from the year before the earliest calendar year to the year after
// `dzis`, each ended by CR LF. In 2024 with an earliest year of 2022 this gives 2021 to 2025.
// Database errors are not caught here and reach the caller.
QString TDbutils::ListaLat(const QDate& dzis) {
    const int biezacy = dzis.year();
    const fb::Value najwczesniejszy = fb::scalar(
        polaczenie_.BazaGlowna,
        QStringLiteral("Select First 1 lk.NR_ROKU from Q7_LATA_KALENDARZOWE lk Order by lk.NR_ROKU "));
    // With no earliest year to go by, the current one stands in: in 2024 the list is then 2023,
    // 2024 and 2025.
    const int od = najwczesniejszy.isNull() ? biezacy : int(najwczesniejszy.toInt());
    QString wynik;
    // In 2024 an earliest year of 2026 still gives 2025 alone; from 2027 on the list is empty.
    if (od > biezacy + 2) return wynik;
    for (int rok = od - 1; rok <= biezacy + 1; ++rok)
        wynik += QString::number(rok) + QStringLiteral("\r\n");
    return wynik;
}

}  // namespace tavik
