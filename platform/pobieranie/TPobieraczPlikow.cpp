/*
 * Runs HTTPS downloads over one long-lived curl handle and turns each failure into a Polish
 * message. The constructor sets the options shared by the downloads and registers the callbacks;
 * Pobierz resets the shared Stan, runs the transfer and classifies its result. During the transfer
 * curl calls zapisz for body bytes and postep for cancellation and silence, while kontekstTls puts
 * sprawdzCertyfikat in the place of OpenSSL's own verification. A callback can only hand curl a
 * failure code, so it leaves the real reason in Stan, where Pobierz looks before it falls back on
 * curl's code.
 */
#include "platform/pobieranie/TPobieraczPlikow.h"

#include "platform/text/Liczebniki.h"

#include <QIODevice>
#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>

#include <curl/curl.h>
#include <openssl/asn1.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace tavik {

// What one download shares with libcurl's callbacks.
struct TPobieraczPlikow::Stan {
    // Borrowed from the caller, and set only while a transfer runs; zapisz uses it without a
    // check.
    QIODevice* cel = nullptr;
    qint64 limit = 0;
    // Stays at or below limit, so the room left, limit - zapisano, is never negative.
    qint64 zapisano = 0;
    bool zaDuzo = false;
    bool bladZapisu = false;
    const Postep* postep = nullptr;
    const std::atomic<bool>* przerwij = nullptr;
    // Copied here from the settings because the certificate callback receives only this structure.
    QString oczekiwanyPodmiot;
    QString bladCertyfikatu;  // why our own check refused the certificate
    // The read time-out: how long the server may stay silent, and since when it is.
    std::chrono::milliseconds czasOdczytu{60000};
    // Taken from the steady clock, so a change of the system time neither ends a download nor
    // prolongs it.
    std::chrono::steady_clock::time_point ostatnieDane;
    // -1 is no possible byte count, so the first progress call of a download counts as a change
    // and starts the silence afresh.
    curl_off_t odebrano = -1;
    bool zaDlugo = false;
};

namespace {

// The global set-up must be finished before any handle is made; with call_once, objects
// constructed at the same time in several threads wait for it.
void inicjujCurl() {
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Certificates may store text in several encodings; converting each to UTF-8 makes it comparable
// with the setting. A value that cannot be converted becomes an empty string.
QString tekstAsn1(const ASN1_STRING* s) {
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0) return QString();
    // fromUtf8 copies the bytes, so OpenSSL's buffer can be freed right after.
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return wynik;
}

using TNazwa = TPobieraczPlikow::TNazwa;
using TAtrybutNazwy = TPobieraczPlikow::TAtrybutNazwy;

// The last argument, 1, asks for the dotted form even where OpenSSL knows a name, so both sides of
// a comparison spell a type the same way.
QString oidTekst(const ASN1_OBJECT* obiekt) {
    char oid[128] = {};
    const int n = OBJ_obj2txt(oid, sizeof oid, obiekt, 1);
    // OBJ_obj2txt returns the length the whole text needs. With 128 or more the buffer holds a cut
    // identifier, which could be mistaken for another one, so an empty string is returned instead.
    return n > 0 && n < int(sizeof oid) ? QString::fromLatin1(oid) : QString();
}

// The subject as the certificate holds it: entries that share a set index form one
// multi-valued name.
TNazwa nazwaCertyfikatu(X509* certyfikat) {
    const X509_NAME* nazwa = X509_get_subject_name(certyfikat);
    TNazwa wynik;
    int zbior = -1;
    for (int i = 0; i < X509_NAME_entry_count(nazwa); ++i) {
        const X509_NAME_ENTRY* wpis = X509_NAME_get_entry(nazwa, i);
        const int ten = X509_NAME_ENTRY_set(wpis);
        // Set indexes 0, 1, 1, 2 give three relative names, the middle one with two attributes.
        if (wynik.isEmpty() || ten != zbior) wynik.append(QList<TAtrybutNazwy>());
        zbior = ten;
        wynik.last().append({oidTekst(X509_NAME_ENTRY_get_object(wpis)), tekstAsn1(X509_NAME_ENTRY_get_data(wpis))});
    }
    return wynik;
}

// The name written back as the setting is written (short names where known, values quoted
// when they hold a separator), for the message of a refused certificate.
QString tekstNazwy(const TNazwa& nazwa) {
    QStringList czesci;
    for (const auto& rdn : nazwa) {
        QStringList atrybuty;
        for (const TAtrybutNazwy& a : rdn) {
            // The 1 accepts only dotted identifiers, which is how oidTekst writes Typ. A type
            // without a registered short name is shown as its number.
            ASN1_OBJECT* obiekt = OBJ_txt2obj(a.Typ.toLatin1().constData(), 1);
            const int nid = obiekt ? OBJ_obj2nid(obiekt) : NID_undef;
            ASN1_OBJECT_free(obiekt);
            const char* krotka = nid != NID_undef ? OBJ_nid2sn(nid) : nullptr;
            QString wartosc = a.Wartosc;
            if (wartosc.contains(QRegularExpression(QStringLiteral("[,+\"\\\\;<>=]|^[ #]| $")))) {
                // Backslashes are doubled first; in the other order those just added before the
                // quotes would be doubled too. The value a"b comes out as "a\"b", which
                // CzytajPodmiot reads back as a"b.
                wartosc.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
                wartosc = QLatin1Char('"') + wartosc + QLatin1Char('"');
            }
            atrybuty << (krotka ? QString::fromLatin1(krotka) : a.Typ) + QLatin1Char('=') + wartosc;
        }
        czesci << atrybuty.join(QLatin1Char('+'));
    }
    return czesci.join(QStringLiteral(", "));
}

// The usual chain validation, then the two checks of our own on the server's certificate:
// the subject it was issued to and the period it is valid in.
int sprawdzCertyfikat(X509_STORE_CTX* kontekst, void* arg) {
    auto* stan = static_cast<TPobieraczPlikow::Stan*>(arg);
    // Once a verify callback is installed OpenSSL no longer checks the chain by itself, so this
    // call must stay.
    const int ok = X509_verify_cert(kontekst);
    if (ok <= 0) {
        const int kod = X509_STORE_CTX_get_error(kontekst);
        if (kod == X509_V_ERR_CERT_HAS_EXPIRED || kod == X509_V_ERR_CERT_NOT_YET_VALID)
            stan->bladCertyfikatu = QStringLiteral("certyfikat serwera jest nieważny (poza okresem ważności)");
        else
            stan->bladCertyfikatu = QStringLiteral("certyfikat serwera nie przeszedł weryfikacji (") +
                                    QString::fromLatin1(X509_verify_cert_error_string(kod)) + QLatin1Char(')');
        return ok;
    }
    // The get0 call lends the certificate without passing ownership, so it is not freed here.
    X509* certyfikat = X509_STORE_CTX_get0_cert(kontekst);
    if (!certyfikat) {
        stan->bladCertyfikatu = QStringLiteral("serwer nie przedstawił certyfikatu");
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    // X509_cmp_current_time gives -1 for a past time, 1 for a future one and 0 when the time
    // cannot be read. Both comparisons include 0, so an unreadable date refuses the certificate.
    if (X509_cmp_current_time(X509_get0_notBefore(certyfikat)) >= 0 ||
        X509_cmp_current_time(X509_get0_notAfter(certyfikat)) <= 0) {
        stan->bladCertyfikatu = QStringLiteral("certyfikat serwera jest nieważny (poza okresem ważności)");
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_CERT_HAS_EXPIRED);
        return 0;
    }
    const TNazwa wystawionyDla = nazwaCertyfikatu(certyfikat);
    if (!TPobieraczPlikow::TenSamPodmiot(wystawionyDla, stan->oczekiwanyPodmiot)) {
        stan->bladCertyfikatu = QStringLiteral("certyfikat serwera wystawiono dla innego podmiotu (") +
                                tekstNazwy(wystawionyDla) + QLatin1Char(')');
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

// Curl calls this while it prepares a TLS context; arg is the Stan given as CURLOPT_SSL_CTX_DATA
// and is passed on to sprawdzCertyfikat.
CURLcode kontekstTls(CURL*, void* sslKontekst, void* arg) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslKontekst), sprawdzCertyfikat, arg);
    return CURLE_OK;
}

// The unnamed size argument is always 1, so n is the block's length in bytes. Returning anything
// other than n makes curl end the transfer with a write error.
size_t zapisz(char* dane, size_t, size_t n, void* arg) {
    auto* stan = static_cast<TPobieraczPlikow::Stan*>(arg);
    // Compared with the room left, which cannot overflow as a sum could. With a limit of 1000 and
    // 900 written, a block of 100 passes and one of 101 is refused whole.
    if (static_cast<qint64>(n) > stan->limit - stan->zapisano) {
        stan->zaDuzo = true;
        return 0;
    }
    if (stan->cel->write(dane, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
        stan->bladZapisu = true;
        return 0;
    }
    stan->zapisano += static_cast<qint64>(n);
    return n;
}

// A non-zero result ends the transfer as CURLE_ABORTED_BY_CALLBACK. Both a cancellation and a
// silence end that way, so zaDlugo marks the second.
int postep(void* arg, curl_off_t razem, curl_off_t teraz, curl_off_t, curl_off_t) {
    auto* stan = static_cast<TPobieraczPlikow::Stan*>(arg);
    if (stan->przerwij && stan->przerwij->load()) return 1;
    // Called at least once a second, also while nothing arrives.
    const auto chwila = std::chrono::steady_clock::now();
    if (teraz != stan->odebrano) {
        stan->odebrano = teraz;
        stan->ostatnieDane = chwila;
    } else if (chwila - stan->ostatnieDane > stan->czasOdczytu) {
        stan->zaDlugo = true;
        return 1;
    }
    // Two tests are needed: the pointer may be null, and the function it points to is empty when
    // the caller gave no progress callback.
    if (stan->postep && *stan->postep) (*stan->postep)(teraz, razem);
    return 0;
}

}  // namespace

TPobieraczPlikow::TPobieraczPlikow(TUstawieniaPobierania ustawienia, const std::atomic<bool>* przerwij)
    : ustawienia_(std::move(ustawienia)), przerwij_(przerwij), stan_(std::make_unique<Stan>()) {
    inicjujCurl();
    CURL* c = curl_easy_init();
    curl_ = c;
    // The object stays usable without a handle: Pobierz then reports an error and the destructor
    // has nothing to release.
    if (!c) return;
    stan_->przerwij = przerwij_;
    stan_->oczekiwanyPodmiot = ustawienia_.OczekiwanyPodmiot;
    // Keeps curl from using signals for its time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // Codes from 400 up fail the transfer, so the server's error page is not written into the
    // target as if it were the file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // The cookie engine in memory: what the server sets is sent back by the later downloads.
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_slist* naglowki = curl_slist_append(nullptr, "Accept: application/json,application/x-javascript");
    // Curl keeps only the pointer to this list, so the list must outlive the handle's last
    // transfer.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, naglowki);
    curl_easy_setopt(c, CURLOPT_PRIVATE, naglowki);  // freed with the handle
    // This sets the lowest version accepted; newer ones can still be negotiated.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Every connection is verified in full; a resumed session would skip our checks.
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, kontekstTls);
    // The callbacks hold the bare address of Stan, so stan_ must not be replaced while the handle
    // exists.
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, stan_.get());
    if (!ustawienia_.PlikCA.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, ustawienia_.PlikCA.toLocal8Bit().constData());
        // Without this a default directory of authorities could still be consulted beside the
        // given file.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    // The read time-out itself is kept by the progress callback (silence since the last byte);
    // curl's own limit covers the connect.
    const long ms = qMax(1000, ustawienia_.CzasOdczytuMs);
    stan_->czasOdczytu = std::chrono::milliseconds(ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, zapisz);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, stan_.get());
    // Curl calls the progress function only with this switched off; cancelling and the read
    // time-out both depend on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, postep);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, stan_.get());
}

TPobieraczPlikow::~TPobieraczPlikow() {
    if (!curl_) return;
    curl_slist* naglowki = nullptr;
    // The header list has to be fetched before the cleanup, which destroys the handle, and freed
    // after it, when curl no longer refers to it.
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_PRIVATE, reinterpret_cast<char**>(&naglowki));
    curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_slist_free_all(naglowki);
}

// Each turn of the loop reads one type=value pair, and the separator after it decides where the
// next one goes. "CN=a+O=b, C=PL" gives two relative names, the first with two attributes.
std::optional<TNazwa> TPobieraczPlikow::CzytajPodmiot(const QString& tekst) {
    // Read as a distinguished name is written: parts separated by commas, the attributes of one
    // multi-valued part by "+", a value in quotes or with backslash escapes (also of a byte as
    // two hex digits); blanks around the separators are not part of anything.
    const QByteArray t = tekst.toUtf8();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto pomin = [&] {
        while (i < n && t[i] == ' ') ++i;
    };
    auto hex = [](char z) -> int {
        if (z >= '0' && z <= '9') return z - '0';
        if (z >= 'a' && z <= 'f') return z - 'a' + 10;
        if (z >= 'A' && z <= 'F') return z - 'A' + 10;
        return -1;
    };
    TNazwa wynik;
    QList<TAtrybutNazwy> rdn;
    pomin();
    if (i >= n) return std::nullopt;
    for (;;) {
        // The attribute's type.
        pomin();
        const qsizetype poczatek = i;
        while (i < n && t[i] != '=' && t[i] != ',' && t[i] != '+') ++i;
        // Stopping at a comma, a plus or the end means there was no "=". This also refuses a
        // trailing separator, as in "C=PL,".
        if (i >= n || t[i] != '=') return std::nullopt;
        const QByteArray typ = t.mid(poczatek, i - poczatek).trimmed();
        ++i;
        if (typ.isEmpty()) return std::nullopt;
        ASN1_OBJECT* obiekt = OBJ_txt2obj(typ.constData(), 0);
        // The second try lets short names be written in small letters, such as "cn" for CN.
        if (!obiekt) obiekt = OBJ_txt2obj(typ.toUpper().constData(), 0);
        if (!obiekt) return std::nullopt;
        const QString oid = oidTekst(obiekt);
        ASN1_OBJECT_free(obiekt);
        if (oid.isEmpty()) return std::nullopt;
        // Its value.
        pomin();
        QByteArray wartosc;
        if (i < n && t[i] == '"') {
            ++i;
            bool zamknieta = false;
            while (i < n) {
                // Inside quotes a backslash makes the next character literal, so an escaped quote
                // does not close the value.
                if (t[i] == '\\' && i + 1 < n) {
                    wartosc += t[i + 1];
                    i += 2;
                } else if (t[i] == '"') {
                    ++i;
                    zamknieta = true;
                    break;
                } else {
                    wartosc += t[i++];
                }
            }
            if (!zamknieta) return std::nullopt;
            pomin();
            if (i < n && t[i] != ',' && t[i] != '+') return std::nullopt;
        } else {
            qsizetype koniecZnaczacy = 0;  // the length up to the last character that counts
            while (i < n && t[i] != ',' && t[i] != '+') {
                if (t[i] == '"') return std::nullopt;
                if (t[i] == '\\') {
                    if (i + 1 >= n) return std::nullopt;
                    // Two hex digits after the backslash form one byte, so "\C5\82" yields the two
                    // bytes of "ł". In "\," the comma is no hex digit and is taken literally.
                    const int h1 = hex(t[i + 1]), h2 = i + 2 < n ? hex(t[i + 2]) : -1;
                    if (h1 >= 0 && h2 >= 0) {
                        wartosc += char(h1 * 16 + h2);
                        i += 3;
                    } else {
                        wartosc += t[i + 1];
                        i += 2;
                    }
                    koniecZnaczacy = wartosc.size();
                } else {
                    wartosc += t[i++];
                    if (wartosc.back() != ' ') koniecZnaczacy = wartosc.size();
                }
            }
            wartosc.truncate(koniecZnaczacy);
        }
        // Decoded only when the value is complete, because escapes may give the bytes of one
        // character one at a time.
        rdn.append({oid, QString::fromUtf8(wartosc)});
        if (i >= n) break;
        const char separator = t[i++];
        if (separator == ',') {
            wynik.append(rdn);
            rdn.clear();
        }
    }
    // The last relative name has no comma after it, so it is added here.
    wynik.append(rdn);
    return wynik;
}

// The comparison is exact, including letter case; a star in the expected CN is an ordinary
// character and not a pattern. A setting that cannot be parsed matches no certificate.
bool TPobieraczPlikow::TenSamPodmiot(const TNazwa& certyfikatu, const QString& oczekiwany) {
    std::optional<TNazwa> wzor = CzytajPodmiot(oczekiwany);
    if (!wzor || wzor->size() != certyfikatu.size()) return false;
    auto porzadek = [](const TAtrybutNazwy& a, const TAtrybutNazwy& b) {
        // Ordering by type and then by value puts equal sets into the same sequence, also when a
        // type occurs twice.
        return a.Typ != b.Typ ? a.Typ < b.Typ : a.Wartosc < b.Wartosc;
    };
    for (qsizetype i = 0; i < certyfikatu.size(); ++i) {
        // The attributes of one multi-valued name form a set: their order carries nothing.
        QList<TAtrybutNazwy> a = certyfikatu[i], b = (*wzor)[i];
        std::sort(a.begin(), a.end(), porzadek);
        std::sort(b.begin(), b.end(), porzadek);
        if (a != b) return false;
    }
    return true;
}

// Blocks the calling thread until the transfer ends, with the callbacks run from inside
// curl_easy_perform.
bool TPobieraczPlikow::Pobierz(const QString& url, QIODevice& cel, qint64 limitBajtow, const Postep& postepPobierania) {
    blad_.clear();
    przerwano_ = false;
    auto* c = static_cast<CURL*>(curl_);
    if (!c) {
        blad_ = QStringLiteral("nie można przygotować połączenia");
        return false;
    }
    Stan& s = *stan_;
    s.cel = &cel;
    // A negative limit becomes 0, and zapisz then refuses the first byte of a body.
    s.limit = qMax<qint64>(0, limitBajtow);
    s.zapisano = 0;
    s.zaDuzo = s.bladZapisu = false;
    s.postep = &postepPobierania;
    s.bladCertyfikatu.clear();
    s.odebrano = -1;
    s.ostatnieDane = std::chrono::steady_clock::now();
    s.zaDlugo = false;
    const QByteArray adres = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, adres.constData());
    // A length announced beyond the limit is refused before anything is received.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.limit));
    const CURLcode wynik = curl_easy_perform(c);
    // Both pointers refer to the caller's objects, which may be gone once this method returns.
    s.postep = nullptr;
    s.cel = nullptr;
    long kodHttp = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &kodHttp);
    if (wynik == CURLE_OK && kodHttp >= 200 && kodHttp < 300) return true;

    // Reasons recorded by our side are tested before curl's codes, since the code alone would be
    // vaguer: a refused certificate also appears as a general TLS failure, and an exceeded limit
    // as a write error.
    if (wynik == CURLE_ABORTED_BY_CALLBACK && przerwij_ && przerwij_->load()) {
        przerwano_ = true;
        blad_ = QStringLiteral("pobieranie przerwano");
    } else if (!s.bladCertyfikatu.isEmpty()) {
        blad_ = s.bladCertyfikatu;
    } else if (s.zaDuzo || wynik == CURLE_FILESIZE_EXCEEDED) {
        blad_ = QStringLiteral("odpowiedź serwera jest większa niż dopuszczalne %1").arg(PoLiczbie(qint64(s.limit), formy::Bajt));
    } else if (s.bladZapisu) {
        blad_ = QStringLiteral("nie można zapisać pobieranych danych: ") + cel.errorString();
    } else if (wynik == CURLE_OK || wynik == CURLE_HTTP_RETURNED_ERROR) {
        // CURLE_OK gets here when the final code lies outside 200-299 but below 400, for example
        // 304.
        blad_ = QStringLiteral("serwer odpowiedział kodem %1").arg(kodHttp);
    } else if (s.zaDlugo || wynik == CURLE_OPERATION_TIMEDOUT) {
        blad_ = QStringLiteral("serwer nie odpowiada");
    } else if (wynik == CURLE_COULDNT_RESOLVE_HOST || wynik == CURLE_COULDNT_CONNECT) {
        blad_ = QStringLiteral("nie można połączyć się z serwerem");
    } else if (wynik == CURLE_PEER_FAILED_VERIFICATION || wynik == CURLE_SSL_CONNECT_ERROR) {
        blad_ = QStringLiteral("nie można nawiązać bezpiecznego połączenia z serwerem");
    } else if (wynik == CURLE_TOO_MANY_REDIRECTS || wynik == CURLE_UNSUPPORTED_PROTOCOL) {
        blad_ = QStringLiteral("serwer przekierowuje pod niedozwolony adres");
    } else {
        blad_ = QStringLiteral("błąd połączenia (%1)").arg(QString::fromLatin1(curl_easy_strerror(wynik)));
    }
    return false;
}

// An empty result has two meanings, and Blad() tells them apart: it is empty after a successful
// download of an empty body.
QByteArray TPobieraczPlikow::Pobierz(const QString& url, qint64 limitBajtow) {
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    // Whatever arrived before a failure is dropped, so the caller never receives a partial body.
    if (!Pobierz(url, bufor, limitBajtow)) return QByteArray();
    bufor.close();
    return dane;
}

}  // namespace tavik
