#include "mail/uSmtp.h"

#include <QFileInfo>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace tavik {

namespace {

using namespace std::chrono_literals;

constexpr long CZAS_POLACZENIA_MS = 5000;
constexpr qsizetype MAKS_SLAD = 400;
// How often the caller's wait function runs while a message is on its way.
constexpr auto KROK_CZEKANIA = 20ms;
// After a stop: how long a message whose data has all gone out waits for its reply, and how
// long the exchange's thread gets to end before it is left to itself.
constexpr auto CZEKANIE_NA_ODPOWIEDZ = 700ms;
constexpr auto CZEKANIE_NA_KONIEC = 300ms;
// How long the goodbye (QUIT) may hold the caller.
constexpr auto CZAS_POZEGNANIA = 1000ms;

void InicjujCurl() {
    // curl's global setup has to be done before the first handle exists, and call_once keeps
    // sessions created in several threads from running it twice.
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

enum class Transport { Brak, ImplicitTls, StartTls };

// The comparison is case-sensitive. StartTls begins in plain text and must be upgraded,
// ImplicitTls is encrypted from the first byte.
Transport TransportZ(const QString& ssl) {
    if (ssl == QLatin1String("ImplicitTLS")) return Transport::ImplicitTls;
    if (ssl == QLatin1String("RequireTLS") || ssl == QLatin1String("ExplicitTLS") || ssl == QLatin1String("STARTTLS"))
        return Transport::StartTls;
    return Transport::Brak;  // "Brak", "NoTLS" and anything else
}

// The host is pasted into a URL, where a character such as '/', '@' or '?' would change which part
// is read as the server. The colon is let through for IPv6 addresses, which Przygotuj puts in
// brackets.
bool PoprawnyHost(const QString& host) {
    if (host.isEmpty()) return false;
    for (QChar z : host) {
        const char16_t c = z.unicode();
        const bool dozwolony = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '-' || c == ':';
        if (!dozwolony) return false;
    }
    return true;
}

// The name the client greets with: this machine's name when it is a plain host name.
QByteArray NazwaPowitania() {
    char nazwa[256] = {};
    // One byte less than the buffer is offered and the buffer starts zeroed, so even a cut-off
    // name ends with a zero.
    if (gethostname(nazwa, sizeof nazwa - 1) != 0) nazwa[0] = 0;
    const QByteArray n(nazwa);
    const bool dobra = !n.isEmpty() && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    // A name with, say, an underscore is replaced as a whole rather than repaired, because it
    // becomes part of the URL.
    return dobra ? n : QByteArrayLiteral("localhost");
}

}  // namespace

// Joins our description and the server's reply, either of which may be absent. Kod 550 with "No
// such user" and no Opis gives "550 No such user"; with an Opis, the reply follows it after
// "Odpowiedź serwera:". An accepted message gives an empty text.
QString TWynikWysylki::Komunikat() const {
    if (Przyjeta) return {};
    QString tekst;
    if (!Opis.isEmpty()) tekst = Opis;
    if (Kod > 0) {
        const QString odp = QString::number(Kod) + (Odpowiedz.isEmpty() ? QString() : QLatin1Char(' ') + Odpowiedz);
        tekst = tekst.isEmpty() ? odp : tekst + QStringLiteral(" Odpowiedź serwera: ") + odp;
    }
    return tekst;
}

// Only "NoTLS" without "satSASL" goes without a login; the setting "Brak" still logs in. Przygotuj
// uses this to hand over the credentials and Czytaj to insist on the login, so both must keep
// asking the same question.
bool TSesjaSmtp::ZLogowaniem(const TUstawieniaSmtp& u) {
    return !(u.Ssl == QLatin1String("NoTLS") && u.TypAuth != QLatin1String("satSASL"));
}

struct TSesjaSmtp::Stan {
    TUstawieniaSmtp u;
    CURL* h = nullptr;

    // Between the exchange's thread and the caller's: the message's data stops at the next
    // chunk once `przerwij` is set, and `daneWyslane` says, under the same lock, whether the
    // last chunk had gone out before, so that the caller knows for sure whether the server can
    // have the whole message.
    std::mutex m;
    std::condition_variable cv;
    bool koniec = false;
    bool przerwij = false;
    bool daneWyslane = false;
    std::atomic<bool> zaniechaj{false};  // the progress callback ends the transfer
    // The time limit, kept by the exchange's thread: the last moment a byte moved either way.
    std::chrono::steady_clock::time_point ostatniRuch;
    curl_off_t ostatnioWyslane = -1, ostatnioOdebrane = -1;
    bool czasMinal = false;

    ~Stan() {
        if (h) curl_easy_cleanup(h);
    }

    char bladCurl[CURL_ERROR_SIZE] = {};
    int polaczenia = 0;
    // Asks for a new connection at the next exchange; Wymiana clears it once one was opened.
    bool swiezePolaczenie = false;
    // Once set it stays set: each later Wyslij returns opisKonfiguracji without trying again, as
    // the settings do not change within a session.
    bool bladKonfiguracji = false;
    QString opisKonfiguracji;

    // One exchange.
    QByteArray tresc;
    QByteArray nadawca;
    QList<QByteArray> adresy;
    CURLcode wynikCurl = CURLE_OK;
    // One exchange.
    const QByteArray* dane = nullptr;
    // Bytes of the message handed to curl so far; Wyslij compares it with the full size to tell
    // whether everything went out.
    qsizetype oddano = 0;
    QStringList slad;
    QByteArray odpowiedz;      // lines of a reply still coming
    int kod = 0;               // last complete reply
    QString tekst;
    bool zalogowany = false;   // the connection's login succeeded (kept across reuse)
    bool wLogowaniu = false;   // between "AUTH" and its final reply
    bool logowanieOdrzucone = false;
    bool wPozegnaniu = false;  // QUIT went out
    bool bezLogowania = false; // the settings ask for a login the server did not take part in
    bool poDanych = false;     // the server said 354
    int kodPoDanych = 0;       // reply to the end of the data
    int odpowiedziWWymianie = 0;

    void Slad(const QString& linia) {
        if (slad.size() < MAKS_SLAD) slad.append(linia);
    }

    static size_t Czytaj(char* bufor, size_t rozmiar, size_t ile, void* dane) {
        auto* s = static_cast<Stan*>(dane);
        // The settings ask for a login and the server offered none: curl would go on without
        // one, so the data stops before its first byte and the server drops the message.
        if (s->oddano == 0 && TSesjaSmtp::ZLogowaniem(s->u) && !s->zalogowany) {
            s->bezLogowania = true;
            return CURL_READFUNC_ABORT;
        }
        std::lock_guard lk(s->m);
        if (s->przerwij) return CURL_READFUNC_ABORT;
        const qsizetype zostalo = s->dane->size() - s->oddano;
        const qsizetype n = std::min<qsizetype>(zostalo, qsizetype(rozmiar * ile));
        if (n > 0) std::memcpy(bufor, s->dane->constData() + s->oddano, size_t(n));
        s->oddano += n;
        if (s->oddano == s->dane->size()) s->daneWyslane = true;
        return size_t(n);
    }

    // Also the time limit on the data: a server that stops taking it moves no byte.
    static int Postep(void* wsk, curl_off_t, curl_off_t odebrane, curl_off_t, curl_off_t wyslane) {
        auto* s = static_cast<Stan*>(wsk);
        if (s->zaniechaj.load()) return 1;
        const auto teraz = std::chrono::steady_clock::now();
        if (wyslane != s->ostatnioWyslane || odebrane != s->ostatnioOdebrane) {
            s->ostatnioWyslane = wyslane;
            s->ostatnioOdebrane = odebrane;
            s->ostatniRuch = teraz;
        } else if (teraz - s->ostatniRuch > std::chrono::seconds(std::max(1, s->u.CzasOczekiwania))) {
            s->czasMinal = true;
            return 1;
        }
        return 0;
    }

    static int Debug(CURL*, curl_infotype typ, char* dane, size_t rozmiar, void* wsk) {
        auto* s = static_cast<Stan*>(wsk);
        if (typ == CURLINFO_HEADER_IN || typ == CURLINFO_HEADER_OUT) s->ostatniRuch = std::chrono::steady_clock::now();
        QByteArray linie(dane, qsizetype(rozmiar));
        if (typ == CURLINFO_HEADER_OUT) {
            for (QByteArray linia : linie.split('\n')) {
                linia = linia.trimmed();
                if (linia.isEmpty()) continue;
                const QByteArray polecenie = linia.split(' ').first().toUpper();
                if (polecenie == "QUIT") {
                    // Its "221" must not hide the reply that ended the exchange.
                    s->wPozegnaniu = true;
                    s->Slad(QStringLiteral("> QUIT"));
                } else if (polecenie == "EHLO" || polecenie == "HELO") {
                    s->zalogowany = false;
                    s->Slad(QStringLiteral("> ") + QString::fromLatin1(linia));
                } else if (polecenie == "AUTH") {
                    s->wLogowaniu = true;
                    // "AUTH LOGIN <user>" with an initial response: keep only the mechanism.
                    s->Slad(QStringLiteral("> ") + QString::fromLatin1(linia.split(' ').mid(0, 2).join(' ')));
                } else if (s->wLogowaniu) {
                    s->Slad(QStringLiteral("> ***"));
                } else {
                    s->Slad(QStringLiteral("> ") + QString::fromLatin1(linia));
                }
            }
        } else if (typ == CURLINFO_HEADER_IN) {
            for (QByteArray linia : linie.split('\n')) {
                linia = linia.trimmed();
                if (linia.isEmpty()) continue;
                s->Slad(QStringLiteral("< ") + QString::fromUtf8(linia));
                s->odpowiedz += linia.mid(4) + ' ';
                const bool ostatnia = linia.size() < 4 || linia[3] != '-';
                if (!ostatnia) continue;
                if (s->wPozegnaniu) {
                    s->odpowiedz.clear();
                    continue;
                }
                bool ok = false;
                const int kod = linia.left(3).toInt(&ok);
                s->kod = ok ? kod : 0;
                s->tekst = QString::fromUtf8(s->odpowiedz.trimmed());
                s->odpowiedz.clear();
                ++s->odpowiedziWWymianie;
                if (s->wLogowaniu && kod != 334) {
                    s->wLogowaniu = false;
                    if (kod == 235) s->zalogowany = true;
                    else s->logowanieOdrzucone = true;
                }
                if (s->poDanych) {
                    std::lock_guard lk(s->m);  // the caller's thread reads it during a stop
                    s->kodPoDanych = kod;
                    s->poDanych = false;
                }
                if (kod == 354) s->poDanych = true;
            }
        } else if (typ == CURLINFO_TEXT) {
            QByteArray t = linie.trimmed();
            if (!t.isEmpty()) s->Slad(QStringLiteral("* ") + QString::fromUtf8(t));
        }
        return 0;
    }

    // Adds the extra CA file to the certificates curl has loaded from the system's store.
    static CURLcode KontekstTls(CURL*, void* kontekst, void* wsk) {
        auto* s = static_cast<Stan*>(wsk);
        if (s->u.PlikCA.isEmpty()) return CURLE_OK;
        auto* ctx = static_cast<SSL_CTX*>(kontekst);
        if (SSL_CTX_load_verify_locations(ctx, QFile::encodeName(s->u.PlikCA).constData(), nullptr) != 1) {
            // OpenSSL keeps errors in a queue per thread; an entry left there could be taken for
            // the failure of a later, unrelated call.
            ERR_clear_error();
            return CURLE_SSL_CACERT_BADFILE;
        }
        return CURLE_OK;
    }

    void Przygotuj() {
        InicjujCurl();
        if (!PoprawnyHost(u.Host)) {
            bladKonfiguracji = true;
            opisKonfiguracji = QStringLiteral("Niepoprawna nazwa hosta serwera pocztowego: „%1”.").arg(u.Host);
            return;
        }
        if (u.Port < 1 || u.Port > 65535) {
            bladKonfiguracji = true;
            opisKonfiguracji = QStringLiteral("Niepoprawny port serwera pocztowego: %1.").arg(u.Port);
            return;
        }
        if (!u.PlikCA.isEmpty() && !QFileInfo(u.PlikCA).isReadable()) {
            bladKonfiguracji = true;
            opisKonfiguracji = QStringLiteral("Nie można odczytać pliku certyfikatów CA „%1”.").arg(u.PlikCA);
            return;
        }
        const bool sasl = u.TypAuth == QLatin1String("satSASL");
        if (ZLogowaniem(u) && (sasl ? u.Uzytkownik2 : u.Uzytkownik).isEmpty()) {
            bladKonfiguracji = true;
            opisKonfiguracji = QStringLiteral("Logowanie do serwera SMTP nie powiodło się: nie "
                                              "podano nazwy użytkownika.");
            return;
        }
        h = curl_easy_init();
        if (!h) {
            bladKonfiguracji = true;
            opisKonfiguracji = QStringLiteral("Nie udało się przygotować klienta SMTP.");
            return;
        }
        const Transport t = TransportZ(u.Ssl);
        const QString host = u.Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + u.Host + QLatin1Char(']') : u.Host;
        const QByteArray url = (t == Transport::ImplicitTls ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                               host.toLatin1() + ':' + QByteArray::number(u.Port) + '/' + NazwaPowitania();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, CZAS_POLACZENIA_MS);
        // A reply that does not come, and a server that stops taking the data: no byte either
        // way for the time limit ends the exchange.
        const long czas = std::max(1, u.CzasOczekiwania);
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, czas);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, czas);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Stan::Postep);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, bladCurl);
        curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 1L);
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(t == Transport::StartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
        curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &Stan::KontekstTls);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
        if (ZLogowaniem(u)) {
            curl_easy_setopt(h, CURLOPT_USERNAME, (sasl ? u.Uzytkownik2 : u.Uzytkownik).toUtf8().constData());
            curl_easy_setopt(h, CURLOPT_PASSWORD, (sasl ? u.Haslo2 : u.Haslo).toUtf8().constData());
            curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        }
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &Stan::Czytaj);
        curl_easy_setopt(h, CURLOPT_READDATA, this);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Stan::Debug);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        if (u.PolaczenieNaWiadomosc) curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    }

    // A Polish description of what went wrong when the server did not say it.
    QString OpisBledu(CURLcode rc) const {
        const QString serwer = QStringLiteral("%1:%2").arg(u.Host).arg(u.Port);
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("Nie znaleziono serwera pocztowego %1.").arg(u.Host);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("Nie można połączyć się z serwerem pocztowym %1.").arg(serwer);
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("Serwer pocztowy %1 nie odpowiada (przekroczony czas oczekiwania).").arg(serwer);
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral("Serwer pocztowy %1 nie oferuje szyfrowania STARTTLS.").arg(serwer);
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral("Certyfikat serwera pocztowego %1 nie jest zaufany lub nie pasuje do nazwy serwera "
                                  "(%2).")
                .arg(serwer, QString::fromUtf8(bladCurl));
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("Nie udało się nawiązać szyfrowanego połączenia z serwerem pocztowym %1 (%2).")
                .arg(serwer, QString::fromUtf8(bladCurl));
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Nie można wczytać certyfikatów z pliku CA „%1”.").arg(u.PlikCA);
        case CURLE_LOGIN_DENIED:
            return QStringLiteral("Logowanie do serwera SMTP nie powiodło się: serwer nie przyjął nazwy użytkownika lub hasła.");
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return QStringLiteral("Połączenie z serwerem pocztowym %1 zostało przerwane.").arg(serwer);
        default:
            return QStringLiteral("Błąd wysyłki do serwera pocztowego %1: %2.")
                .arg(serwer, QString::fromUtf8(bladCurl[0] ? bladCurl : curl_easy_strerror(rc)));
        }
    }

    struct Proba {
        CURLcode rc = CURLE_OK;
        bool nowePolaczenie = false;
    };

    Proba Wymiana(curl_slist* odbiorcy) {
        dane = &tresc;
        {
            std::lock_guard lk(m);
            oddano = 0;
            daneWyslane = false;
        }
        odpowiedz.clear();
        kod = 0;
        tekst.clear();
        wLogowaniu = false;
        logowanieOdrzucone = false;
        bezLogowania = false;
        wPozegnaniu = false;
        poDanych = false;
        {
            std::lock_guard lk(m);
            kodPoDanych = 0;
        }
        odpowiedziWWymianie = 0;
        bladCurl[0] = 0;
        ostatniRuch = std::chrono::steady_clock::now();
        ostatnioWyslane = ostatnioOdebrane = -1;
        czasMinal = false;
        const QByteArray od = '<' + nadawca + '>';
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, od.constData());
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, odbiorcy);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(tresc.size()));
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, swiezePolaczenie ? 1L : 0L);
        Proba p;
        p.rc = curl_easy_perform(h);
        long nowe = 0;
        curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &nowe);
        polaczenia += int(nowe);
        p.nowePolaczenie = nowe > 0;
        if (p.nowePolaczenie) swiezePolaczenie = false;
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
        return p;
    }

    // The whole exchange of one message, on its own thread: a kept connection the server had
    // closed gets the message once more on a new connection (nothing of it reached the server).
    void Wykonaj() {
        curl_slist* odbiorcy = nullptr;
        for (const QByteArray& a : adresy) odbiorcy = curl_slist_append(odbiorcy, QByteArray('<' + a + '>').constData());
        Proba p = Wymiana(odbiorcy);
        const bool bezOdpowiedzi = odpowiedziWWymianie == 0 || kod == 421;
        const bool przerwane = p.rc == CURLE_SEND_ERROR || p.rc == CURLE_RECV_ERROR || p.rc == CURLE_GOT_NOTHING ||
                               p.rc == CURLE_WEIRD_SERVER_REPLY || p.rc == CURLE_SSL_CONNECT_ERROR;
        if (p.rc != CURLE_OK && !p.nowePolaczenie && kodPoDanych == 0 && !poDanych && bezOdpowiedzi && przerwane &&
            !zaniechaj.load()) {
            swiezePolaczenie = true;
            Slad(QStringLiteral("* ponowienie na nowym połączeniu"));
            const QStringList dotad = slad;
            p = Wymiana(odbiorcy);
            slad = dotad + slad;
        }
        curl_slist_free_all(odbiorcy);
        wynikCurl = p.rc;
    }
};

TSesjaSmtp::TSesjaSmtp(TUstawieniaSmtp ustawienia) : s_(std::make_shared<Stan>()) {
    s_->u = std::move(ustawienia);
    s_->Przygotuj();
}

TSesjaSmtp::~TSesjaSmtp() {
    Zakoncz();
}

void TSesjaSmtp::Zakoncz() {
    if (!s_->h) return;
    // Cleaning the handle up says QUIT on a connection that is still open; the next message
    // prepares a new handle. A server that does not answer the goodbye holds the caller a
    // second at most: the cleaning goes on without it, on a state of its own.
    std::shared_ptr<Stan> st = s_;
    CURL* h = std::exchange(st->h, nullptr);
    st->zalogowany = false;
    auto gotowe = std::make_shared<std::promise<void>>();
    std::future<void> koniec = gotowe->get_future();
    std::thread watek([st, h, gotowe] {
        curl_easy_cleanup(h);
        gotowe->set_value();
    });
    if (koniec.wait_for(CZAS_POZEGNANIA) == std::future_status::ready) {
        watek.join();
    } else {
        st->zaniechaj = true;
        watek.detach();
        porzuc();
    }
}

void TSesjaSmtp::porzuc() {
    // The old state stays with the thread that still uses it; this session goes on afresh.
    polaczeniaDawne_ += s_->polaczenia;
    auto nowy = std::make_shared<Stan>();
    nowy->u = s_->u;
    nowy->swiezePolaczenie = true;
    s_ = std::move(nowy);
}

int TSesjaSmtp::LiczbaPolaczen() const {
    return polaczeniaDawne_ + s_->polaczenia;
}

QStringList TSesjaSmtp::Slad() const {
    return s_->slad;
}

TWynikWysylki TSesjaSmtp::Wyslij(const TWiadomoscMime& w, const TCzekanie& czekaj) {
    TWynikWysylki wynik;
    std::shared_ptr<Stan> st = s_;
    Stan& s = *st;
    s.slad.clear();
    if (!s.h && !s.bladKonfiguracji) s.Przygotuj();
    if (s.bladKonfiguracji || !s.h) {
        wynik.Opis = s.opisKonfiguracji;
        return wynik;
    }
    if (w.Odbiorcy.isEmpty()) {
        wynik.Opis = QStringLiteral("Wiadomość nie ma żadnego adresata.");
        return wynik;
    }
    // The thread gets its own copies: a message given up may outlive the caller's.
    s.tresc = w.Tresc;
    s.nadawca = w.Nadawca;
    s.adresy = w.Odbiorcy;
    {
        std::lock_guard lk(s.m);
        s.koniec = false;
        s.przerwij = false;
        s.daneWyslane = false;
    }
    s.zaniechaj = false;
    std::thread watek([st] {
        st->Wykonaj();
        std::lock_guard lk(st->m);
        st->koniec = true;
        st->cv.notify_all();
    });

    bool zadano = false, skonczona = false, daneWyslane = false;
    std::chrono::steady_clock::time_point dokad;
    {
        std::unique_lock lk(s.m);
        for (;;) {
            s.cv.wait_for(lk, KROK_CZEKANIA);
            if (s.koniec) break;
            lk.unlock();
            const bool stop = czekaj && czekaj();
            lk.lock();
            if (s.koniec) break;
            const auto teraz = std::chrono::steady_clock::now();
            if (stop && !zadano) {
                // No more of the data goes out; what has gone is known under this lock.
                zadano = true;
                s.przerwij = true;
                if (s.daneWyslane && s.kodPoDanych == 0) {
                    dokad = teraz + CZEKANIE_NA_ODPOWIEDZ;
                } else {
                    s.zaniechaj = true;
                    dokad = teraz + CZEKANIE_NA_KONIEC;
                }
            } else if (zadano && teraz >= dokad) {
                break;
            }
        }
        skonczona = s.koniec;
        daneWyslane = s.daneWyslane;
    }
    if (!skonczona) {
        // The thread is still in the network: it ends on its own (the progress callback stops
        // it within a second), with the state it holds.
        s.zaniechaj = true;
        watek.detach();
        porzuc();
        wynik.Przerwana = true;
        wynik.MoglaZostacPrzyjeta = daneWyslane;
        wynik.Opis = daneWyslane ? QStringLiteral("Wysyłkę przerwano po przesłaniu całej wiadomości, przed odpowiedzią "
                                                  "serwera: serwer mógł ją przyjąć.")
                                 : QStringLiteral("Wysyłkę przerwano przed końcem wiadomości; serwer jej nie przyjął.");
        return wynik;
    }
    watek.join();
    // The limit kept by the progress callback reads as curl's own time-out.
    const CURLcode rc = s.czasMinal ? CURLE_OPERATION_TIMEDOUT : s.wynikCurl;
    s.dane = nullptr;
    if (s.kodPoDanych >= 200 && s.kodPoDanych < 300) {
        wynik.Przyjeta = true;
    } else if (rc == CURLE_OK) {
        // curl saw the whole exchange succeed but the trace missed the reply: trust curl.
        wynik.Przyjeta = true;
    } else {
        wynik.Kod = s.kod;
        wynik.Odpowiedz = s.tekst;
        wynik.LogowanieOdrzucone = s.bezLogowania || rc == CURLE_LOGIN_DENIED || s.logowanieOdrzucone;
        if (daneWyslane && s.kodPoDanych == 0 && (s.poDanych || zadano)) {
            wynik.MoglaZostacPrzyjeta = true;
            wynik.Kod = 0;
            wynik.Odpowiedz.clear();
            wynik.Opis = zadano ? QStringLiteral("Wysyłkę przerwano po przesłaniu całej wiadomości, przed odpowiedzią "
                                                 "serwera: serwer mógł ją przyjąć.")
                                : QStringLiteral("Połączenie zostało przerwane po przesłaniu całej wiadomości, przed "
                                                 "odpowiedzią serwera: serwer mógł ją przyjąć.");
        } else if (zadano) {
            wynik.Kod = 0;
            wynik.Odpowiedz.clear();
            wynik.Opis = QStringLiteral("Wysyłkę przerwano przed końcem wiadomości; serwer jej nie przyjął.");
        } else if (s.bezLogowania) {
            wynik.Kod = 0;
            wynik.Odpowiedz.clear();
            wynik.Opis = QStringLiteral("Logowanie do serwera SMTP nie powiodło się: serwer "
                                        "nie oferuje logowania AUTH LOGIN.");
        } else if (rc == CURLE_LOGIN_DENIED || s.logowanieOdrzucone) {
            wynik.Opis = QStringLiteral("Logowanie do serwera SMTP nie powiodło się: serwer nie przyjął nazwy użytkownika lub hasła.");
        } else if (s.kod < 400) {
            // No reply from the server says what went wrong: describe it ourselves.
            wynik.Kod = 0;
            wynik.Odpowiedz.clear();
            wynik.Opis = s.OpisBledu(rc);
        }
        s.swiezePolaczenie = true;
    }
    wynik.Przerwana = zadano;
    return wynik;
}

}  // namespace tavik
