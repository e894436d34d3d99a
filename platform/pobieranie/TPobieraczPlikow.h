// Downloads over HTTPS from one known server: libcurl over OpenSSL, TLS 1.2 or newer, the chain
// verified against the trusted authorities, the host name checked, and the server certificate's
// subject compared with the one the installation expects. Any other certificate is refused.
//
// Cookies set by the server are kept for the later downloads of the same object (one curl
// handle, its cookie engine in memory); redirects are followed, to https only.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <QList>

class QIODevice;

namespace tavik {

struct TUstawieniaPobierania {
    // The subject the server's certificate must carry: its parts in the order the certificate
    // holds them (as `openssl x509 -noout -subject` prints them), separated by commas, e.g.
    // "C=PL, O=Firma, CN=*.firma.example". A value holding a comma, a plus or a quote is
    // written in quotes or with a backslash before it (O="Firma, Oddział"); parts of one
    // multi-valued name are joined by "+". Empty: no certificate is accepted.
    QString OczekiwanyPodmiot;
    // A PEM file of authorities trusted instead of the system's; empty: the system's.
    QString PlikCA;
    // Longest silence of the server while a response is read (and the longest connect).
    int CzasOdczytuMs = 60000;
};

class TPobieraczPlikow {
public:
    // `przerwij`, when given, is watched during every download: once it is set the download
    // ends at once as failed (the thread that owns the object asks for it from outside).
    explicit TPobieraczPlikow(TUstawieniaPobierania ustawienia,
                              const std::atomic<bool>* przerwij = nullptr);
    ~TPobieraczPlikow();
    TPobieraczPlikow(const TPobieraczPlikow&) = delete;
    TPobieraczPlikow& operator=(const TPobieraczPlikow&) = delete;

    // Bytes received so far and bytes expected (0 while the size is not known).
    using Postep = std::function<void(qint64 odebrano, qint64 oczekiwano)>;

    // Writes the body of `url` into `cel`. True only for a complete 2xx response; on failure
    // Blad() says why in Polish and `cel` may hold part of the body. A body announced or
    // growing beyond `limitBajtow` is refused before it is written.
    bool Pobierz(const QString& url, QIODevice& cel, qint64 limitBajtow, const Postep& postep = {});
    // The same into memory; empty on failure (and for an empty body).
    QByteArray Pobierz(const QString& url, qint64 limitBajtow);

    QString Blad() const { return blad_; }
    // The last download ended because `przerwij` was set.
    bool Przerwano() const { return przerwano_; }

    // One attribute of a distinguished name: its type (dotted OID) and value (UTF-8 text).
    struct TAtrybutNazwy {
        QString Typ;
        QString Wartosc;
        bool operator==(const TAtrybutNazwy&) const = default;
    };
    // A distinguished name: its relative names in order, each one or more attributes.
    using TNazwa = QList<QList<TAtrybutNazwy>>;
    // The subject setting parsed; nullopt when it cannot be read (an unknown attribute, an
    // unclosed quote, a part without "=", nothing at all).
    static std::optional<TNazwa> CzytajPodmiot(const QString& tekst);
    // Whether a certificate's subject (as the certificate holds it) is the expected one:
    // the same names in the same order, each with the same attributes and values.
    static bool TenSamPodmiot(const TNazwa& certyfikatu, const QString& oczekiwany);

    struct Stan;

private:
    TUstawieniaPobierania ustawienia_;
    const std::atomic<bool>* przerwij_;
    void* curl_ = nullptr;
    std::unique_ptr<Stan> stan_;
    QString blad_;
    bool przerwano_ = false;
};

}  // namespace tavik
