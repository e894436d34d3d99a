/*
 * Answers a module's requests for host interfaces from the data fixed at start-up. The module asks
 * the public API object for an identifier, and each successful request builds a new object holding
 * its own copy of the data, with one reference that the caller must release. The icon is drawn
 * once as PNG bytes and then read in chunks by position.
 */
#include "hostsim/program/TInterfejsyHosta.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace q7host {

TKonfiguracjaHosta::TKonfiguracjaHosta(WpisSerwera wpis)
    : TObiektHosta(q7::IID_IQ7Konfiguracja), wpis_(std::move(wpis)) {}

QString TKonfiguracjaHosta::Opis() { return QStringLiteral("Konfiguracja %1").arg(wpis_.nazwa); }

TSesjaHosta::TSesjaHosta(QString stringPolaczenia, Sesja sesja)
    : TObiektHosta(q7::IID_IQ7Sesja),
      stringPolaczenia_(std::move(stringPolaczenia)),
      sesja_(std::move(sesja)) {}

TIkonaHosta::TIkonaHosta(QByteArray dane) : TObiektHosta(q7::IID_IQ7Ikona), dane_(std::move(dane)) {}

int64_t TIkonaHosta::Czytaj(int64_t pozycja, void* bufor, int64_t ile) {
    if (!bufor || pozycja < 0 || ile <= 0 || pozycja >= dane_.size()) return 0;
    // The last chunk is cut to what is left: with 100 bytes of data, position 90 and a request for
    // 64, 10 bytes are copied.
    const int64_t n = std::min<int64_t>(ile, dane_.size() - pozycja);
    std::memcpy(bufor, dane_.constData() + pozycja, size_t(n));
    return n;
}

TPubliczneApiHosta::TPubliczneApiHosta(std::shared_ptr<const DaneHosta> dane)
    : TObiektHosta(q7::IID_IQ7PubliczneApi), dane_(std::move(dane)) {}

// False covers both an unknown identifier and data the host does not have; in either case a given
// `out` ends up null.
bool TPubliczneApiHosta::PobierzInterfejs(const q7::TGUID& iid, q7::IQ7Unknown** out) {
    if (!out) return false;
    *out = nullptr;
    if (iid == q7::IID_IQ7Konfiguracja && dane_->serwer) {
        *out = static_cast<q7::IQ7Konfiguracja*>(new TKonfiguracjaHosta(*dane_->serwer));
    } else if (iid == q7::IID_IQ7Sesja && dane_->serwer) {
        *out = static_cast<q7::IQ7Sesja*>(
            new TSesjaHosta(StringPolaczenia(*dane_->serwer), dane_->sesja));
    } else if (iid == q7::IID_IQ7Ikona && !dane_->ikona.isEmpty()) {
        *out = static_cast<q7::IQ7Ikona*>(new TIkonaHosta(dane_->ikona));
    }
    return *out != nullptr;
}

QByteArray NamalujIkone(int rozmiar) {
    QImage obraz(rozmiar, rozmiar, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    {
        // The painter lives only in this block, so drawing has ended before the image is saved.
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x57));
        const qreal r = rozmiar / 5.0;
        p.drawRoundedRect(QRectF(1, 1, rozmiar - 2, rozmiar - 2), r, r);
        QFont czcionka;
        czcionka.setBold(true);
        // Integer arithmetic: size 64 gives a letter 42 pixels high.
        czcionka.setPixelSize(rozmiar * 2 / 3);
        p.setFont(czcionka);
        p.setPen(Qt::white);
        p.drawText(obraz.rect(), Qt::AlignCenter, QStringLiteral("T"));
    }
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "PNG");
    return png;
}

}  // namespace q7host
