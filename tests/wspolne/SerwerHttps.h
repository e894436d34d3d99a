// The local HTTPS server of the download tests (serwer_https.py beside this file) with the test
// certificates of certyfikaty_testowe.py, on a free loopback port. Needs TAVIK_TESTY_WSPOLNE
// (the path of this folder) defined by the test program.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tavik::testy {

inline QString SkryptWspolny(const char* nazwa) {
    return QStringLiteral(TAVIK_TESTY_WSPOLNE "/") + QString::fromLatin1(nazwa);
}

// The test CA, the good server certificate and the refused ones, made once per test program.
class TCertyfikatyTestowe {
public:
    static const TCertyfikatyTestowe& Wspolne() {
        static TCertyfikatyTestowe c;
        return c;
    }
    bool Gotowe() const { return gotowe_; }
    QString Plik(const QString& nazwa) const { return katalog_.filePath(nazwa); }
    // The subject every certificate for "localhost" carries.
    static QString PodmiotSerwera() { return QStringLiteral("CN=localhost, O=Tavik Test, C=PL"); }

private:
    TCertyfikatyTestowe() {
        gotowe_ = katalog_.isValid() &&
                  QProcess::execute(QStringLiteral("python3"),
                                    {SkryptWspolny("certyfikaty_testowe.py"), katalog_.path()}) == 0;
    }
    QTemporaryDir katalog_;
    bool gotowe_ = false;
};

// One server process serving the folder `katalog` with the certificate `nazwa` ("serwer",
// "inna_nazwa", "wygasly", "obcy"); stopped with the object.
class TSerwerHttps {
public:
    TSerwerHttps(const QString& nazwa, const QString& katalog) {
        const TCertyfikatyTestowe& c = TCertyfikatyTestowe::Wspolne();
        if (!c.Gotowe()) return;
        proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces_.start(QStringLiteral("python3"), {SkryptWspolny("serwer_https.py"), c.Plik(nazwa + ".pem"),
                                                  c.Plik(nazwa + ".key"), katalog});
        if (!proces_.waitForStarted(10000)) return;
        while (!proces_.canReadLine() && proces_.waitForReadyRead(10000)) {
        }
        const QByteArray linia = proces_.readLine().trimmed();
        if (linia.startsWith("PORT ")) port_ = linia.mid(5).toInt();
    }
    ~TSerwerHttps() {
        if (proces_.state() != QProcess::NotRunning) {
            proces_.kill();
            proces_.waitForFinished(5000);
        }
    }
    TSerwerHttps(const TSerwerHttps&) = delete;
    TSerwerHttps& operator=(const TSerwerHttps&) = delete;

    bool Dziala() const { return port_ > 0; }
    // "https://localhost:PORT" (the name the certificates are made for).
    QString Adres() const { return QStringLiteral("https://localhost:%1").arg(port_); }

private:
    QProcess proces_;
    int port_ = 0;
};

}  // namespace tavik::testy
