// The MIME message and the SMTP session against a real SMTP server on loopback (aiosmtpd), with
// the test CA: what arrives, as Python's email package reads it; the transport and login table;
// refused certificates; a wrong password; a kept session and a server that drops it.
#include "mail/uMime.h"
#include "mail/uSmtp.h"
#include "tests/wspolne/SerwerSmtp.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// The server options and the client settings both take this pair, and the tests compare the
// "login" field of the stored envelope with it. The password has letters outside ASCII, so a login
// succeeds only when both sides encode it alike; BezHasla looks for its UTF-8 form in Base64.
const QString UZYTKOWNIK = QStringLiteral("biuro@test.tavik");
const QString HASLO = QStringLiteral("Zażółć-gęślą-jaźń-7");

// Built at the first call and then shared by the whole run, so the certificate a server presents
// and the ca.pem given to the client come from one set. The fixture checks its error text before
// each test uses it.
testy::CertyfikatyTestowe& Certyfikaty() {
    static testy::CertyfikatyTestowe c;
    return c;
}

// A failed ASSERT returns only from this helper, not from the test that called it: the test goes
// on and fails again where it needs the file. The data is flushed when the QFile goes out of
// scope.
void Zapisz(const QString& sciezka, const QByteArray& dane) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

// A file that cannot be opened gives an empty string, not the digest of empty data, so comparing
// it with a digest reported for a received part fails.
QString Sha256(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// Runs the checking script on one stored message and parses the JSON it prints. Output that is not
// JSON becomes an empty object, on which every lookup gives an empty value, so the callers'
// comparisons fail without a crash.
QJsonObject Opis(const QString& eml) {
    QProcess p;
    p.start(QStringLiteral(TAVIK_PYTHON3), {QStringLiteral(TAVIK_SPRAWDZ_WIADOMOSC), eml});
    p.waitForFinished(60000);
    const QByteArray wyjscie = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(wyjscie).object();
}

// The envelope lies beside the message under the same name with the extension .json. It shows what
// the SMTP dialogue carried (login, sender, recipients), which the headers alone cannot prove. The
// path is copied first because replace() changes the string in place.
QJsonObject Koperta(const QString& eml) {
    QFile f(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The certificate name matters only to tests that need a refusal; the default one is accepted by a
// client that has ca.pem from the same set.
testy::OpcjeSerwera Opcje(const QString& tryb, const QString& cert = QStringLiteral("serwer")) {
    return testy::OpcjeSerwera::Z(tryb, Certyfikaty(), UZYTKOWNIK, HASLO, cert);
}

// Settings that log in to a server made by Opcje; tests change single fields afterwards. The host
// is a name and not a number because TLS verification compares the certificate with it. With
// "satDefault" the first user and password pair is the one used.
TUstawieniaSmtp Ustawienia(int port, const QString& ssl) {
    TUstawieniaSmtp u;
    u.Host = QStringLiteral("localhost");
    u.Port = port;
    u.Uzytkownik = UZYTKOWNIK;
    u.Haslo = HASLO;
    u.Ssl = ssl;
    u.TypAuth = QStringLiteral("satDefault");
    u.PlikCA = Certyfikaty().plik(QStringLiteral("ca.pem"));
    return u;
}

// The subject is repeated as the body, so a stored message can be recognised by its subject.
// EXPECT stands here because ASSERT cannot be used in a function that returns a value; after a
// failed build the caller gets whatever the builder left.
TWiadomoscMime Prosta(const QString& temat) {
    TDaneWiadomosci d;
    d.NadawcaNazwa = QStringLiteral("Biuro");
    d.NadawcaAdres = QStringLiteral("biuro@test.tavik");
    d.Do = {{QStringLiteral("Klient"), QStringLiteral("klient@test.tavik")}};
    d.Temat = temat;
    d.TrescHtml = QStringLiteral("<html><body>%1</body></html>").arg(temat);
    TWiadomoscMime w;
    QString blad;
    EXPECT_TRUE(TBudowaMime::Zbuduj(d, w, blad)) << blad.toStdString();
    return w;
}

class Smtp : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a problem with the
    // certificates is reported as itself and not as a string of failed TLS connections.
    void SetUp() override { ASSERT_TRUE(Certyfikaty().blad.isEmpty()) << Certyfikaty().blad.toStdString(); }
};

// The password never shows, neither as typed nor as the Base64 that AUTH LOGIN sends.
void BezHasla(const TSesjaSmtp& sesja, const TWynikWysylki& w) {
    const QString slad = sesja.Slad().join(QLatin1Char('\n'));
    // AUTH LOGIN encodes the password by itself, without the user name, so its Base64 text would
    // stand in the trace exactly as computed here.
    for (const QString& tajne : {HASLO, QString::fromLatin1(HASLO.toUtf8().toBase64())}) {
        EXPECT_FALSE(slad.contains(tajne)) << slad.toStdString();
        EXPECT_FALSE(w.Komunikat().contains(tajne));
    }
}

}  // namespace

// One full message through each transport with AUTH LOGIN: structure, headers, body, logo and
// attachments as the recipient's mail program reads them.
TEST_F(Smtp, WiadomoscDocieraCalaWKazdymTrybie) {
    QTemporaryDir pliki;
    const QString logo = pliki.filePath(QStringLiteral("logo.png"));
    const QString faktura = pliki.filePath(QStringLiteral("Faktura źródłowa nr 7 – grudzień.pdf"));
    const QString umowa = pliki.filePath(QStringLiteral("umowa.docx"));
    // The length is given explicitly and the rest is filler, not a picture that could be drawn.
    // The test needs only the bytes, which it compares by SHA-256 after delivery.
    Zapisz(logo, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x01'));
    // A dot alone on a line ends the data in SMTP, and a line starting with a dot gets another one
    // added in transit. The run of 70000 characters is also far beyond the 998 allowed in a line.
    // The matching digest later shows that the encoding keeps all of this intact.
    Zapisz(faktura, QByteArray("%PDF-1.4\n") + QByteArray(70000, 'x') + QByteArray("\r\n.\r\n.kropka\n"));
    // Zero bytes cannot travel in a plain text part. The length also leaves a remainder: 1234 = 3
    // * 411 + 1, so the Base64 text must end with two padding signs.
    Zapisz(umowa, QByteArray(1234, '\0'));

    TDaneWiadomosci d;
    d.NadawcaNazwa = QStringLiteral("Biuro Rachunkowe Łukasz Żółć");
    d.NadawcaAdres = QStringLiteral("biuro@test.tavik");
    d.Do = {{QStringLiteral("Przedsiębiorstwo „Śnieżka” Sp. z o.o. Józef Gęś"), QStringLiteral("klient@test.tavik")}};
    d.DW = {QStringLiteral("ksiegowa@test.tavik"), QStringLiteral("prezes@test.tavik")};
    d.UDW = {QStringLiteral("archiwum@test.tavik")};
    // Over a hundred characters with Polish letters, too long for one encoded word, which may have
    // at most 75. The header has to be split and folded, and the reader must still put the same
    // text together.
    d.Temat = QStringLiteral("Składki ZUS za 03/2024 – do zapłaty do 15 kwietnia; prosimy o terminową wpłatę "
                             "na rachunek wskazany poniżej (żółw)");
    // The image address must match the Content-ID the builder gives the logo, checked below as
    // <logo_small>. The line holding a single dot tests the end-of-data rule in the body as well.
    d.TrescHtml = QStringLiteral("<html><body><img src=\"cid:logo_small\"><p>Szanowni Państwo, składka: "
                                 "1234,56 zł. Łódź, źdźbło.</p>\n.\n<p>Koniec</p></body></html>");
    d.Logo = logo;
    d.Zalaczniki = {faktura, umowa};
    TWiadomoscMime w;
    QString blad;
    ASSERT_TRUE(TBudowaMime::Zbuduj(d, w, blad)) << blad.toStdString();

    // Each row pairs the server's mode with the stored setting that should reach it. The message
    // is built once, before the loop, so all three transports carry identical bytes and any
    // difference comes from the session.
    const struct {
        const char* tryb;
        const char* ssl;
    } przypadki[] = {{"plain", "Brak"}, {"starttls", "STARTTLS"}, {"tls", "ImplicitTLS"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ssl);
        testy::SerwerSmtp serwer(Opcje(QString::fromLatin1(p.tryb)));
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        TSesjaSmtp sesja(Ustawienia(serwer.port(), QString::fromLatin1(p.ssl)));
        const TWynikWysylki wynik = sesja.Wyslij(w);
        ASSERT_TRUE(wynik.Przyjeta) << wynik.Komunikat().toStdString();
        BezHasla(sesja, wynik);
        sesja.Zakoncz();

        const QStringList odebrane = serwer.wiadomosci();
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(odebrane.size(), 1);
        const QJsonObject koperta = Koperta(odebrane[0]);
        EXPECT_EQ(koperta[QStringLiteral("login")].toString(), UZYTKOWNIK);
        EXPECT_EQ(koperta[QStringLiteral("mail_from")].toString(), QStringLiteral("biuro@test.tavik"));
        // The envelope lists the recipients in the order Do, DW, UDW. The blind copy must be
        // present here, while the check of "bcc" further down requires that the headers do not
        // reveal it.
        const QStringList odbiorcy = koperta[QStringLiteral("rcpt_tos")].toVariant().toStringList();
        EXPECT_EQ(odbiorcy, (QStringList{"klient@test.tavik", "ksiegowa@test.tavik", "prezes@test.tavik",
                                         "archiwum@test.tavik"}));

        {
            // Header lines with encoded words stay within 76 characters.
            QFile f(odebrane[0]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray calosc = f.readAll();
            // Only the part before the first blank line is measured. Splitting at the line feed
            // leaves a carriage return at the end of each line, which trimmed() takes off before
            // counting.
            for (const QByteArray& linia : calosc.left(calosc.indexOf("\r\n\r\n")).split('\n'))
                EXPECT_LE(linia.trimmed().size(), 76) << linia.toStdString();
        }
        const QJsonObject o = Opis(odebrane[0]);
        EXPECT_TRUE(o[QStringLiteral("defekty")].toArray().isEmpty()) << QJsonDocument(o).toJson().toStdString();
        // Two views of the same headers: this one is decoded, the next is raw. The decoded one
        // proves that the text survived, the raw one that it was sent as UTF-8 Base64 words and
        // not as bare 8-bit characters.
        const QJsonObject n = o[QStringLiteral("naglowki")].toObject();
        const QJsonObject s = o[QStringLiteral("surowe")].toObject();
        EXPECT_EQ(n[QStringLiteral("Subject")].toString(), d.Temat);
        EXPECT_TRUE(s[QStringLiteral("Subject")].toString().startsWith(QStringLiteral("=?UTF-8?B?")));
        EXPECT_TRUE(s[QStringLiteral("From")].toString().startsWith(QStringLiteral("=?UTF-8?B?")));
        EXPECT_FALSE(n[QStringLiteral("Date")].toString().isEmpty());
        EXPECT_FALSE(n[QStringLiteral("Message-ID")].toString().isEmpty());
        EXPECT_FALSE(o[QStringLiteral("bcc")].toBool());  // blind copies only in the envelope
        const QJsonObject a = o[QStringLiteral("adresy")].toObject();
        EXPECT_EQ(a[QStringLiteral("from")].toArray(),
                  QJsonArray({QJsonArray({d.NadawcaNazwa, QStringLiteral("biuro@test.tavik")})}));
        EXPECT_EQ(a[QStringLiteral("to")].toArray(), QJsonArray({QJsonArray({d.Do[0].Nazwa, d.Do[0].Adres})}))
            << QJsonDocument(a).toJson().toStdString() << s[QStringLiteral("To")].toString().toStdString();
        // Copies are given as bare addresses, so the display name in each pair is empty.
        EXPECT_EQ(a[QStringLiteral("cc")].toArray(),
                  QJsonArray({QJsonArray({QString(), d.DW[0]}), QJsonArray({QString(), d.DW[1]})}));

        const QJsonArray c = o[QStringLiteral("czesci")].toArray();
        // The parts come in depth-first order: the related container, the alternative one inside
        // it, the HTML inside that, then the logo and the two attachments. The size check is fatal
        // because every index from 0 to 5 is read below.
        ASSERT_EQ(c.size(), 6);
        auto czesc = [&](int i) { return c[i].toObject(); };
        auto pole = [&](int i, const char* nazwa) { return czesc(i)[QLatin1String(nazwa)].toString(); };
        EXPECT_EQ(pole(0, "typ"), QStringLiteral("multipart/related"));
        EXPECT_EQ(pole(0, "charset"), QStringLiteral("utf-8"));
        EXPECT_EQ(pole(1, "typ"), QStringLiteral("multipart/alternative"));
        EXPECT_EQ(czesc(1)[QStringLiteral("glebokosc")].toInt(), 1);
        EXPECT_EQ(pole(2, "typ"), QStringLiteral("text/html"));
        EXPECT_EQ(czesc(2)[QStringLiteral("glebokosc")].toInt(), 2);
        EXPECT_EQ(pole(2, "charset"), QStringLiteral("utf-8"));
        EXPECT_EQ(pole(2, "kodowanie"), QStringLiteral("base64"));
        EXPECT_EQ(pole(2, "tekst"), d.TrescHtml);
        EXPECT_EQ(pole(3, "typ"), QStringLiteral("image/png"));
        EXPECT_EQ(pole(3, "cid"), QStringLiteral("<logo_small>"));
        EXPECT_EQ(pole(3, "sha256"), Sha256(logo));
        // Attachments are numbered from 0 in the order of the list, and the logo does not take a
        // number: the PDF is plik0 and the contract plik1.
        EXPECT_EQ(pole(4, "cid"), QStringLiteral("<plik0>"));
        EXPECT_EQ(pole(4, "typ"), QStringLiteral("application/pdf"));
        EXPECT_EQ(pole(4, "dyspozycja"), QStringLiteral("attachment"));
        EXPECT_EQ(pole(4, "nazwa"), QStringLiteral("Faktura źródłowa nr 7 – grudzień.pdf"));
        // A name outside ASCII needs the extended parameter form "filename*", which states its
        // character set. The decoded name is checked on the line above, the raw header here.
        EXPECT_TRUE(pole(4, "nazwa_surowa").contains(QStringLiteral("filename*"))) << pole(4, "nazwa_surowa").toStdString();
        EXPECT_EQ(pole(4, "sha256"), Sha256(faktura));
        EXPECT_EQ(pole(5, "cid"), QStringLiteral("<plik1>"));
        EXPECT_EQ(pole(5, "nazwa"), QStringLiteral("umowa.docx"));
        EXPECT_EQ(pole(5, "sha256"), Sha256(umowa));
        for (int i = 3; i < 6; ++i) EXPECT_EQ(pole(i, "kodowanie"), QStringLiteral("base64"));
    }
}

// An attachment that is gone stops the message before anything is sent, naming the file.
TEST_F(Smtp, BrakujacyZalacznikZatrzymujeWiadomoscBrakujaceLogoNie) {
    QTemporaryDir pliki;
    TDaneWiadomosci d;
    d.NadawcaAdres = QStringLiteral("biuro@test.tavik");
    d.Do = {{QString(), QStringLiteral("klient@test.tavik")}};
    d.Temat = QStringLiteral("Temat");
    // The temporary folder exists but this file was never created in it, so opening it must fail.
    d.Zalaczniki = {pliki.filePath(QStringLiteral("usunięty.pdf"))};
    TWiadomoscMime w;
    QString blad;
    EXPECT_FALSE(TBudowaMime::Zbuduj(d, w, blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("usunięty.pdf"))) << blad.toStdString();
    // With no content left behind, a caller that overlooked the result would have no half-built
    // message to send.
    EXPECT_TRUE(w.Tresc.isEmpty());

    // A logo whose file is gone only leaves the picture out.
    d.Zalaczniki.clear();
    d.Logo = pliki.filePath(QStringLiteral("logo.png"));
    // The same w and blad that went through the failed build are used again, so the earlier
    // failure must not affect this one.
    ASSERT_TRUE(TBudowaMime::Zbuduj(d, w, blad)) << blad.toStdString();
    EXPECT_FALSE(w.ZLogo);
    // The HTML body is empty in this message, so the name could come only from a picture part.
    EXPECT_FALSE(w.Tresc.contains("logo_small"));
}

// A wrong password: the server's own reply, nothing received, the password nowhere.
TEST_F(Smtp, ZleHasloDajeOdpowiedzSerwera) {
    testy::SerwerSmtp serwer(Opcje(QStringLiteral("starttls")));
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    TUstawieniaSmtp u = Ustawienia(serwer.port(), QStringLiteral("ExplicitTLS"));
    // One character more than the right password. BezHasla is not used in this test because it
    // looks for the Base64 of the right one, which differs from what is sent here; the checks are
    // made with u.Haslo instead.
    u.Haslo = HASLO + QStringLiteral("x");
    TSesjaSmtp sesja(u);
    const TWynikWysylki w = sesja.Wyslij(Prosta(QStringLiteral("Zły")));
    EXPECT_FALSE(w.Przyjeta);
    // The refusal came at the login, before any message data, so the message can be sent again
    // without arriving twice.
    EXPECT_FALSE(w.MoglaZostacPrzyjeta);
    EXPECT_EQ(w.Kod, 535);
    EXPECT_TRUE(w.Odpowiedz.contains(QStringLiteral("Authentication credentials invalid"))) << w.Odpowiedz.toStdString();
    EXPECT_TRUE(w.Komunikat().contains(QStringLiteral("535 "))) << w.Komunikat().toStdString();
    const QString slad = sesja.Slad().join(QLatin1Char('\n'));
    EXPECT_FALSE(slad.contains(u.Haslo)) << slad.toStdString();
    EXPECT_FALSE(slad.contains(QString::fromLatin1(u.Haslo.toUtf8().toBase64())));
    EXPECT_FALSE(w.Komunikat().contains(u.Haslo));
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
}

// A certificate the client must not trust: nothing goes, the login is never sent.
TEST_F(Smtp, ObcyCertyfikatJestOdrzucany) {
    // The last row presents the ordinary certificate but takes the CA file away from the client.
    // It shows that the other tests connect because of that file and not because verification is
    // lax.
    const struct {
        const char* cert;
        bool zPlikiemCA;
    } przypadki[] = {{"obcy", true}, {"inna_nazwa", true}, {"wygasly", true}, {"serwer", false}};
    for (const char* tryb : {"starttls", "tls"}) {
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::string(tryb) + " " + p.cert);
            testy::SerwerSmtp serwer(Opcje(QString::fromLatin1(tryb), QString::fromLatin1(p.cert)));
            ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
            // The first letter separates the two modes: "starttls" gets a setting that upgrades a
            // plain connection, "tls" one that encrypts from the first byte. With four certificate
            // rows each, that makes eight runs.
            TUstawieniaSmtp u = Ustawienia(serwer.port(), QString::fromLatin1(tryb[0] == 's' ? "RequireTLS" : "ImplicitTLS"));
            if (!p.zPlikiemCA) u.PlikCA.clear();
            TSesjaSmtp sesja(u);
            const TWynikWysylki w = sesja.Wyslij(Prosta(QStringLiteral("Certyfikat")));
            EXPECT_FALSE(w.Przyjeta);
            EXPECT_FALSE(w.MoglaZostacPrzyjeta);
            // The first letter is left out so that the word matches with a capital or a small one.
            EXPECT_TRUE(w.Komunikat().contains(QStringLiteral("ertyfikat")) ||
                        w.Komunikat().contains(QStringLiteral("szyfrowanego")))
                << w.Komunikat().toStdString();
            // Looks for the bare word, wider than the "> AUTH LOGIN" searched for in the tests
            // below.
            EXPECT_FALSE(sesja.Slad().join(QLatin1Char('\n')).contains(QStringLiteral("AUTH")));
            EXPECT_TRUE(serwer.wiadomosci().isEmpty());
        }
    }
}

// The stored "Rodzaj SSL:" and "Typ autoryzacji:" against a server without TLS that wants a
// login: which pair logs in, and that a mode asking for TLS never sends the login in clear.
TEST_F(Smtp, TrybyTransportuILogowania) {
    testy::SerwerSmtp serwer(Opcje(QStringLiteral("plain")));
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    const struct {
        const char* ssl;
        const char* typAuth;
        // A positive value is the SMTP reply code expected from the server. With -1 the client
        // itself stops, and the description must name STARTTLS; the code is not compared then.
        int kod;           // 0: accepted
        bool drugaPara;    // the server's pair is the second login
        bool auth;         // AUTH goes out
    } przypadki[] = {
        {"Brak", "satDefault", 0, false, true},
        {"Brak", "satNone", 0, false, true},
        {"cokolwiek", "satDefault", 0, false, true},
        {"Brak", "satSASL", 0, true, true},
        {"NoTLS", "satSASL", 0, true, true},
        {"NoTLS", "satDefault", 530, false, false},
        {"RequireTLS", "satDefault", -1, false, false},
        {"ExplicitTLS", "satDefault", -1, false, false},
        {"STARTTLS", "satSASL", -1, true, false},
    };
    // One server serves all the rows, so its list of messages grows. This counter says how many
    // should be there after each row: five of the nine are accepted.
    int odebrane = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.ssl) + " " + p.typAuth);
        TUstawieniaSmtp u = Ustawienia(serwer.port(), QString::fromLatin1(p.ssl));
        u.TypAuth = QString::fromLatin1(p.typAuth);
        u.Uzytkownik2 = QStringLiteral("ktos@inny");
        u.Haslo2 = QStringLiteral("inne-haslo");
        // The other pair is wrong for this server. After the swap the right login sits in the
        // second pair, so a row succeeds only if the session picks the pair its "satSASL" setting
        // calls for; using the first would be refused.
        if (p.drugaPara) {
            std::swap(u.Uzytkownik, u.Uzytkownik2);
            std::swap(u.Haslo, u.Haslo2);
        }
        TSesjaSmtp sesja(u);
        const TWynikWysylki w = sesja.Wyslij(Prosta(QString::fromLatin1(p.ssl)));
        EXPECT_EQ(w.Przyjeta, p.kod == 0) << w.Komunikat().toStdString();
        if (p.kod > 0) {
            EXPECT_EQ(w.Kod, p.kod) << w.Komunikat().toStdString() << sesja.Slad().join('\n').toStdString();
        }
        if (p.kod < 0) {
            EXPECT_TRUE(w.Opis.contains(QStringLiteral("STARTTLS"))) << w.Opis.toStdString();
        }
        EXPECT_EQ(sesja.Slad().join(QLatin1Char('\n')).contains(QStringLiteral("> AUTH LOGIN")), p.auth);
        if (p.kod == 0) {
            ++odebrane;
            ASSERT_EQ(serwer.wiadomosci().size(), odebrane);
            EXPECT_EQ(Koperta(serwer.wiadomosci().last())[QStringLiteral("login")].toString(), UZYTKOWNIK);
        }
    }
    // Compared once more after the loop, since the refused rows at the end are not counted inside
    // it: none of them may have left a message.
    EXPECT_EQ(serwer.wiadomosci().size(), odebrane);
}

// Settings that ask for a login against a server that offers none: the message stops before its
// data (curl would send it without the login); a mode without login sends it.
TEST_F(Smtp, LogowanieKtoregoSerwerNieOferujeZatrzymujeWiadomosc) {
    testy::OpcjeSerwera o = Opcje(QStringLiteral("plain"));
    // Without a user and password the server has no login to offer, although the client's settings
    // still hold both.
    o.uzytkownik.clear();
    o.haslo.clear();
    testy::SerwerSmtp serwer(o);
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    for (const char* ssl : {"Brak", "NoTLS"}) {
        SCOPED_TRACE(ssl);
        TSesjaSmtp sesja(Ustawienia(serwer.port(), QString::fromLatin1(ssl)));
        const TWynikWysylki w = sesja.Wyslij(Prosta(QString::fromLatin1(ssl)));
        // True for "Brak", which with "satDefault" requires a login. "NoTLS" with the same setting
        // sends none, as the table in the previous test shows.
        const bool zLogowaniem = ssl[0] == 'B';
        EXPECT_EQ(w.Przyjeta, !zLogowaniem) << w.Komunikat().toStdString();
        if (zLogowaniem) {
            EXPECT_TRUE(w.Opis.contains(QStringLiteral("Logowanie do serwera SMTP nie powiodło się: serwer nie oferuje"))) << w.Opis.toStdString();
        }
        EXPECT_FALSE(w.MoglaZostacPrzyjeta);
    }
    ASSERT_EQ(serwer.wiadomosci().size(), 1);
    // The subject is the name of the mode, so it proves which of the two messages got through.
    EXPECT_EQ(Opis(serwer.wiadomosci()[0])[QStringLiteral("naglowki")].toObject()[QStringLiteral("Subject")].toString(),
              QStringLiteral("NoTLS"));
}

// A kept session logs in once for the batch and starts again after a message that failed; one
// connection per message logs in for each.
TEST_F(Smtp, SesjaTrzymaPolaczenieMiedzyWiadomosciami) {
    for (bool naWiadomosc : {false, true}) {
        SCOPED_TRACE(naWiadomosc ? "połączenie na wiadomość" : "jedna sesja");
        testy::OpcjeSerwera o = Opcje(QStringLiteral("starttls"));
        // Used only in the second half of the kept-session pass; the three numbered messages go to
        // another address.
        o.odrzucAdres = QStringLiteral("nieznany@test.tavik");
        testy::SerwerSmtp serwer(o);
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        TUstawieniaSmtp u = Ustawienia(serwer.port(), QStringLiteral("STARTTLS"));
        u.PolaczenieNaWiadomosc = naWiadomosc;
        TSesjaSmtp sesja(u);
        int logowania = 0;
        for (int i = 1; i <= 3; ++i) {
            const TWynikWysylki w = sesja.Wyslij(Prosta(QStringLiteral("Nr %1").arg(i)));
            EXPECT_TRUE(w.Przyjeta) << w.Komunikat().toStdString();
            // The sum works because the trace covers only the latest message. If it kept growing,
            // the one login of a kept session would be counted three times.
            logowania += int(sesja.Slad().filter(QStringLiteral("> AUTH LOGIN")).size());
        }
        EXPECT_EQ(sesja.LiczbaPolaczen(), naWiadomosc ? 3 : 1);
        EXPECT_EQ(logowania, naWiadomosc ? 3 : 1);
        EXPECT_EQ(serwer.wiadomosci().size(), 3);
        if (naWiadomosc) continue;

        // A message the server refuses is reported with the server's reply, and the next message
        // starts on a new connection.
        TWiadomoscMime nieznany = Prosta(QStringLiteral("Nieznany adresat"));
        // Changes only the envelope of the finished message; its To header still names the usual
        // client. The server judges the envelope address.
        nieznany.Odbiorcy = {"nieznany@test.tavik"};
        const TWynikWysylki odrzucona = sesja.Wyslij(nieznany);
        EXPECT_FALSE(odrzucona.Przyjeta);
        EXPECT_FALSE(odrzucona.MoglaZostacPrzyjeta);
        EXPECT_EQ(odrzucona.Kod, 550);
        EXPECT_TRUE(odrzucona.Odpowiedz.contains(QStringLiteral("User unknown"))) << odrzucona.Komunikat().toStdString();
        EXPECT_TRUE(sesja.Wyslij(Prosta(QStringLiteral("Nr 4"))).Przyjeta);
        // The refused message still went over the first connection. Only the one after it opened
        // the second.
        EXPECT_EQ(sesja.LiczbaPolaczen(), 2);
        EXPECT_EQ(serwer.wiadomosci().size(), 4);
    }
}

// The server drops the connection after the 2nd of 5 messages: messages 3 to 5 still go, and
// none arrives twice. When it drops before its reply to the 2nd, that one is reported as
// possibly accepted and not sent again.
TEST_F(Smtp, ZerwanePolaczenieNieWysylaDwaRazy) {
    for (bool przedOdpowiedzia : {false, true}) {
        SCOPED_TRACE(przedOdpowiedzia ? "przed odpowiedzią" : "po odpowiedzi");
        testy::OpcjeSerwera o = Opcje(QStringLiteral("starttls"));
        // In the second pass the server drops the connection after taking message 2 but before
        // answering, so the client cannot tell whether it was stored.
        o.zerwijPo = 2;
        o.zerwijPrzedOdpowiedzia = przedOdpowiedzia;
        testy::SerwerSmtp serwer(o);
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        TSesjaSmtp sesja(Ustawienia(serwer.port(), QStringLiteral("STARTTLS")));
        QStringList tematy;
        for (int i = 1; i <= 5; ++i) {
            tematy << QStringLiteral("Wiadomość %1").arg(i);
            const TWynikWysylki w = sesja.Wyslij(Prosta(tematy.last()));
            if (i == 2 && przedOdpowiedzia) {
                EXPECT_FALSE(w.Przyjeta);
                EXPECT_TRUE(w.MoglaZostacPrzyjeta);
                EXPECT_FALSE(w.Opis.isEmpty());
            } else {
                // Message 3 is accepted within a single call, so the session must deal with the
                // dead connection and open a new one by itself, without the caller's help.
                EXPECT_TRUE(w.Przyjeta) << i << ": " << w.Komunikat().toStdString();
                EXPECT_FALSE(w.MoglaZostacPrzyjeta);
            }
        }
        sesja.Zakoncz();
        QStringList odebrane;
        for (const QString& eml : serwer.wiadomosci())
            odebrane << Opis(eml)[QStringLiteral("naglowki")].toObject()[QStringLiteral("Subject")].toString();
        // The same list is expected in both passes. Message 2 was stored even when its reply never
        // came, so sending it again would show here as a duplicate.
        EXPECT_EQ(odebrane, tematy);
        // Messages 1 and 2 use the first connection, 3 to 5 the second.
        EXPECT_EQ(sesja.LiczbaPolaczen(), 2);
    }
}

// A stop asked by the caller's wait function at each stage of a message: before the greeting
// came, in the middle of the data (a server that stopped reading), and after the whole message
// while the server holds its reply. The caller has control back within a second each time; the
// message counts as possibly accepted only in the last case, and the server stores it only then.
TEST_F(Smtp, StopNaKazdymEtapieWiadomosci) {
    TDaneWiadomosci duza;
    duza.NadawcaAdres = QStringLiteral("biuro@test.tavik");
    duza.Do = {{QString(), QStringLiteral("klient@test.tavik")}};
    duza.Temat = QStringLiteral("Duża");
    // 8 << 20 is 8388608 characters, about 11 million bytes in Base64. It must exceed what the
    // socket buffers can hold, or the whole message would leave the client although the server
    // reads nothing, and the stop would not fall in the middle of the data.
    duza.TrescHtml = QStringLiteral("<p>") + QString(8 << 20, QLatin1Char('x')) + QStringLiteral("</p>");
    TWiadomoscMime duzaMime;
    QString blad;
    ASSERT_TRUE(TBudowaMime::Zbuduj(duza, duzaMime, blad)) << blad.toStdString();
    const struct {
        const char* opis;
        // Both delays are far longer than the second allowed after a stop, so a session that
        // waited for the greeting or the reply would fail the time check.
        int opoznienieMs, wstrzymajMs;
        bool nieCzytaj;
        bool moglaZostacPrzyjeta;
    } przypadki[] = {
        {"before the greeting", 60000, 0, false, false},
        {"in the middle of the data", 0, 0, true, false},
        {"during the held reply", 0, 5000, false, true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        testy::OpcjeSerwera o;
        o.opoznienieMs = c.opoznienieMs;
        o.wstrzymajOdpowiedzMs = c.wstrzymajMs;
        o.nieCzytaj = c.nieCzytaj;
        testy::SerwerSmtp serwer(o);
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        TUstawieniaSmtp u = Ustawienia(serwer.port(), QStringLiteral("NoTLS"));
        TSesjaSmtp sesja(u);
        QElapsedTimer zegar;
        zegar.start();
        // Stays at -1 until the wait function first asks for a stop; later calls do not move it.
        qint64 odStopu = -1;
        const auto czekaj = [&] {
            // After half a second, or once the server has the whole message.
            const bool stop = zegar.elapsed() > 500 || !serwer.wiadomosci().isEmpty();
            if (stop && odStopu < 0) odStopu = zegar.elapsed();
            return stop;
        };
        const TWynikWysylki w = sesja.Wyslij(c.nieCzytaj ? duzaMime : Prosta(QStringLiteral("Mała")), czekaj);
        // Proves that the session called the wait function and was told to stop. Otherwise -1
        // would enter the subtraction below and the measured time would mean nothing.
        ASSERT_GE(odStopu, 0);
        EXPECT_LT(zegar.elapsed() - odStopu, 1000);
        EXPECT_TRUE(w.Przerwana);
        EXPECT_FALSE(w.Przyjeta);
        EXPECT_EQ(w.MoglaZostacPrzyjeta, c.moglaZostacPrzyjeta) << w.Komunikat().toStdString();
        // The server's own store confirms the session's judgement: only in the held-reply case is
        // there a message, and there the caller must not treat it as unsent.
        EXPECT_EQ(serwer.wiadomosci().size(), c.moglaZostacPrzyjeta ? 1 : 0);
        EXPECT_FALSE(w.Komunikat().isEmpty());
    }
}
