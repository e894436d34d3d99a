#include "platform/pobieranie/TPobieraczPlikow.h"

#include "platform/text/Liczebniki.h"

#include <QIODevice>
#include <QBuffer>
#include <QStringList>

#include <curl/curl.h>
#include <openssl/asn1.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <mutex>

namespace tavik {

// What one download shares with libcurl's callbacks.
struct TPobieraczPlikow::Stan {
    QIODevice* cel = nullptr;
    qint64 limit = 0;
    qint64 zapisano = 0;
    bool zaDuzo = false;
    bool bladZapisu = false;
    const Postep* postep = nullptr;
    const std::atomic<bool>* przerwij = nullptr;
    QString oczekiwanyPodmiot;
    QString bladCertyfikatu;  // why our own check refused the certificate
    // The read time-out: how long the server may stay silent, and since when it is.
    std::chrono::milliseconds czasOdczytu{60000};
    std::chrono::steady_clock::time_point ostatnieDane;
    curl_off_t odebrano = -1;
    bool zaDlugo = false;
};

namespace {

void inicjujCurl() {
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString tekstAsn1(const ASN1_STRING* s) {
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0) return QString();
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return wynik;
}

// "C=PL, O=..., CN=...": the parts in the order the certificate holds them, as
// `openssl x509 -noout -subject` prints them.
QString podmiot(X509* certyfikat) {
    const X509_NAME* nazwa = X509_get_subject_name(certyfikat);
    QStringList czesci;
    for (int i = 0; i < X509_NAME_entry_count(nazwa); ++i) {
        const X509_NAME_ENTRY* wpis = X509_NAME_get_entry(nazwa, i);
        const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(wpis));
        const char* krotka = nid != NID_undef ? OBJ_nid2sn(nid) : nullptr;
        char oid[80] = {};
        if (!krotka) {
            OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(wpis), 1);
            krotka = oid;
        }
        czesci << QString::fromLatin1(krotka) + QLatin1Char('=') + tekstAsn1(X509_NAME_ENTRY_get_data(wpis));
    }
    return czesci.join(QStringLiteral(", "));
}

// The usual chain validation, then the two checks of our own on the server's certificate:
// the subject it was issued to and the period it is valid in.
int sprawdzCertyfikat(X509_STORE_CTX* kontekst, void* arg) {
    auto* stan = static_cast<TPobieraczPlikow::Stan*>(arg);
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
    X509* certyfikat = X509_STORE_CTX_get0_cert(kontekst);
    if (!certyfikat) {
        stan->bladCertyfikatu = QStringLiteral("serwer nie przedstawił certyfikatu");
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    if (X509_cmp_current_time(X509_get0_notBefore(certyfikat)) >= 0 ||
        X509_cmp_current_time(X509_get0_notAfter(certyfikat)) <= 0) {
        stan->bladCertyfikatu = QStringLiteral("certyfikat serwera jest nieważny (poza okresem ważności)");
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_CERT_HAS_EXPIRED);
        return 0;
    }
    const QString wystawionyDla = podmiot(certyfikat);
    if (!TPobieraczPlikow::TenSamPodmiot(wystawionyDla, stan->oczekiwanyPodmiot)) {
        stan->bladCertyfikatu =
            QStringLiteral("certyfikat serwera wystawiono dla innego podmiotu (") + wystawionyDla + QLatin1Char(')');
        X509_STORE_CTX_set_error(kontekst, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

CURLcode kontekstTls(CURL*, void* sslKontekst, void* arg) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslKontekst), sprawdzCertyfikat, arg);
    return CURLE_OK;
}

size_t zapisz(char* dane, size_t, size_t n, void* arg) {
    auto* stan = static_cast<TPobieraczPlikow::Stan*>(arg);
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
    if (stan->postep && *stan->postep) (*stan->postep)(teraz, razem);
    return 0;
}

}  // namespace

TPobieraczPlikow::TPobieraczPlikow(TUstawieniaPobierania ustawienia, const std::atomic<bool>* przerwij)
    : ustawienia_(std::move(ustawienia)), przerwij_(przerwij), stan_(std::make_unique<Stan>()) {
    inicjujCurl();
    CURL* c = curl_easy_init();
    curl_ = c;
    if (!c) return;
    stan_->przerwij = przerwij_;
    stan_->oczekiwanyPodmiot = ustawienia_.OczekiwanyPodmiot;
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // The cookie engine in memory: what the server sets is sent back by the later downloads.
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_slist* naglowki = curl_slist_append(nullptr, "Accept: application/json,application/x-javascript");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, naglowki);
    curl_easy_setopt(c, CURLOPT_PRIVATE, naglowki);  // freed with the handle
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Every connection is verified in full; a resumed session would skip our checks.
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, kontekstTls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, stan_.get());
    if (!ustawienia_.PlikCA.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, ustawienia_.PlikCA.toLocal8Bit().constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    // The read time-out itself is kept by the progress callback (silence since the last byte);
    // curl's own limit covers the connect.
    const long ms = qMax(1000, ustawienia_.CzasOdczytuMs);
    stan_->czasOdczytu = std::chrono::milliseconds(ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, zapisz);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, stan_.get());
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, postep);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, stan_.get());
}

TPobieraczPlikow::~TPobieraczPlikow() {
    if (!curl_) return;
    curl_slist* naglowki = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_PRIVATE, reinterpret_cast<char**>(&naglowki));
    curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_slist_free_all(naglowki);
}

bool TPobieraczPlikow::TenSamPodmiot(const QString& a, const QString& b) {
    auto czesci = [](const QString& tekst) {
        QList<QPair<QString, QString>> wynik;
        for (const QString& czesc : tekst.split(QLatin1Char(','))) {
            const int rowna = czesc.indexOf(QLatin1Char('='));
            if (rowna <= 0) return QList<QPair<QString, QString>>();
            wynik.append({czesc.left(rowna).trimmed().toUpper(), czesc.mid(rowna + 1).trimmed()});
        }
        return wynik;
    };
    const auto pa = czesci(a), pb = czesci(b);
    return !pa.isEmpty() && pa == pb;
}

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
    s.postep = nullptr;
    s.cel = nullptr;
    long kodHttp = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &kodHttp);
    if (wynik == CURLE_OK && kodHttp >= 200 && kodHttp < 300) return true;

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

QByteArray TPobieraczPlikow::Pobierz(const QString& url, qint64 limitBajtow) {
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    if (!Pobierz(url, bufor, limitBajtow)) return QByteArray();
    bufor.close();
    return dane;
}

}  // namespace tavik
