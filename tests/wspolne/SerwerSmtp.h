// The loopback SMTP server of tests/wspolne/serwer_smtp.py and the test certificates, for the
// mail tests and the mail benchmark. Needs TAVIK_PYTHON3 (an interpreter with aiosmtpd and
// cryptography) and TAVIK_TESTY_WSPOLNE (this folder) defined by the build.
#pragma once

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace testy {

// The test CA and server certificates, made once per object in a temporary folder.
struct CertyfikatyTestowe {
    QTemporaryDir katalog;
    QString blad;

    CertyfikatyTestowe() {
        QProcess p;
        p.start(QStringLiteral(TAVIK_PYTHON3),
                {QStringLiteral(TAVIK_TESTY_WSPOLNE "/certyfikaty_testowe.py"), katalog.path()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            blad = QString::fromLocal8Bit(p.readAllStandardError());
    }
    QString plik(const QString& nazwa) const { return katalog.filePath(nazwa); }
};

struct OpcjeSerwera {
    QString tryb = QStringLiteral("plain");  // plain, starttls, tls
    QString cert, klucz;
    QString uzytkownik, haslo;
    int opoznienieMs = 0;
    int zerwijPo = 0;
    bool zerwijPrzedOdpowiedzia = false;
    QString odrzucAdres;  // RCPT TO this address is refused with 550
    int wstrzymajOdpowiedzMs = 0;  // the reply to the end of the data waits this long
    bool nieCzytaj = false;        // after "354" the server reads nothing more

    // A server in mode `tryb` asking for this login; unless plain, with the certificate `cert`
    // ("serwer", or another the certificate script makes) of `certyfikaty`.
    static OpcjeSerwera Z(const QString& tryb, const CertyfikatyTestowe& certyfikaty, const QString& uzytkownik,
                          const QString& haslo, const QString& cert = QStringLiteral("serwer")) {
        OpcjeSerwera o;
        o.tryb = tryb;
        if (tryb != QLatin1String("plain")) {
            o.cert = certyfikaty.plik(cert + QStringLiteral(".pem"));
            o.klucz = certyfikaty.plik(cert + QStringLiteral(".key"));
        }
        o.uzytkownik = uzytkownik;
        o.haslo = haslo;
        return o;
    }
};

class SerwerSmtp {
public:
    explicit SerwerSmtp(const OpcjeSerwera& o) {
        QStringList argumenty{QStringLiteral(TAVIK_TESTY_WSPOLNE "/serwer_smtp.py"), QStringLiteral("--folder"),
                              folder_.path(), QStringLiteral("--tryb"), o.tryb};
        if (!o.cert.isEmpty()) argumenty << QStringLiteral("--cert") << o.cert << QStringLiteral("--klucz") << o.klucz;
        if (!o.uzytkownik.isEmpty())
            argumenty << QStringLiteral("--uzytkownik") << o.uzytkownik << QStringLiteral("--haslo") << o.haslo;
        if (o.opoznienieMs) argumenty << QStringLiteral("--opoznienie") << QString::number(o.opoznienieMs);
        if (o.zerwijPo) argumenty << QStringLiteral("--zerwij-po") << QString::number(o.zerwijPo);
        if (o.zerwijPrzedOdpowiedzia) argumenty << QStringLiteral("--zerwij-przed-odpowiedzia");
        if (!o.odrzucAdres.isEmpty()) argumenty << QStringLiteral("--odrzuc-adres") << o.odrzucAdres;
        if (o.wstrzymajOdpowiedzMs)
            argumenty << QStringLiteral("--wstrzymaj-odpowiedz") << QString::number(o.wstrzymajOdpowiedzMs);
        if (o.nieCzytaj) argumenty << QStringLiteral("--nie-czytaj");
        proces_.setProcessChannelMode(QProcess::SeparateChannels);
        proces_.start(QStringLiteral(TAVIK_PYTHON3), argumenty);
        QByteArray wyjscie;
        QElapsedTimer zegar;
        zegar.start();
        while (zegar.elapsed() < 30000 && proces_.state() != QProcess::NotRunning) {
            proces_.waitForReadyRead(200);
            wyjscie += proces_.readAllStandardOutput();
            const qsizetype i = wyjscie.indexOf("PORT ");
            if (i >= 0 && wyjscie.indexOf('\n', i) > i) {
                port_ = wyjscie.mid(i + 5, wyjscie.indexOf('\n', i) - i - 5).trimmed().toInt();
                break;
            }
        }
        if (!port_) blad_ = QString::fromLocal8Bit(proces_.readAllStandardError());
    }

    ~SerwerSmtp() {
        proces_.closeWriteChannel();
        if (!proces_.waitForFinished(5000)) {
            proces_.kill();
            proces_.waitForFinished(5000);
        }
    }

    int port() const { return port_; }
    QString blad() const { return blad_; }
    QString folder() const { return folder_.path(); }
    // The AUTH attempts so far ("ok" or "odmowa" each).
    QStringList logowania() const {
        QFile f(folder_.filePath(QStringLiteral("logowania.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The messages received so far, in the order they came.
    QStringList wiadomosci() const {
        QStringList w;
        for (const QString& n : QDir(folder_.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            w << folder_.filePath(n);
        return w;
    }

private:
    QTemporaryDir folder_;
    QProcess proces_;
    int port_ = 0;
    QString blad_;
};

}  // namespace testy
