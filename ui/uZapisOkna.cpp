#include "ui/uZapisOkna.h"

#include "db/Uparametry.h"
#include "ui/uGeometriaOkna.h"

#include <QWidget>

namespace tavik {

namespace {

// The frame around the client area as the window system has it now.
QMargins ramka(const QWidget& okno) {
    const QRect zewnatrz = okno.frameGeometry(), klient = okno.geometry();
    return QMargins(klient.left() - zewnatrz.left(), klient.top() - zewnatrz.top(), zewnatrz.right() - klient.right(),
                    zewnatrz.bottom() - klient.bottom());
}

}  // namespace

void PrzywrocGeometrie(QWidget& okno, TParametry& parametry, int idUzytkownika, const QSize& rozmiarProjektu) {
    const int f = TParametry::FirmaModulu;
    auto klucz = [&](QLatin1StringView k) { return TParametry::KluczUzytkownika(k, idUzytkownika); };
    auto liczba = [&](QLatin1StringView k) {
        return parametry.CzytajTekst(f, klucz(k), QStringLiteral("0")).trimmed().toInt();
    };
    // Each value applies only when it is not "0"; a size outside what a window can have is
    // left out like a missing one.
    auto rozmiar = [](int v) { return v > 0 && v <= NajwiekszyRozmiarOkna ? v : 0; };
    const int wysokosc = rozmiar(liczba(klucze::OKNO_WYSOKOSC)), szerokosc = rozmiar(liczba(klucze::OKNO_SZEROKOSC));
    const int gora = liczba(klucze::OKNO_TOP), lewo = liczba(klucze::OKNO_LEFT);
    const QRect teraz = okno.geometry();
    // From the design size: the window may have been made smaller for a frame not known yet.
    QSize r = rozmiarProjektu;
    if (wysokosc != 0) r.setHeight(wysokosc);
    if (szerokosc != 0) r.setWidth(szerokosc);
    r = r.expandedTo(okno.minimumSize());
    // The stored values are the client area's; what has to be on a screen is the whole window
    // with its frame (the title bar above all), assumed while the window system has not told it.
    const QMargins m = RamkaOkna(okno);
    const QList<QRect> ekrany = DostepneEkrany();
    const QPoint zapisane(lewo != 0 ? lewo : teraz.left(), gora != 0 ? gora : teraz.top());
    const auto polozenie = PolozenieNaEkranach(qint64(zapisane.x()) - m.left(), qint64(zapisane.y()) - m.top(),
                                               r.grownBy(m), ekrany);
    if (ekrany.isEmpty()) {
        okno.setGeometry(QRect(teraz.topLeft(), r));
    } else if (polozenie) {
        // On the screen it is found on, as large as that screen allows and wholly on it.
        const QRect ekran = *EkranOkna(QRect(*polozenie, r.grownBy(m)), ekrany);
        const QSize naEkranie = RozmiarNaObszarze(r, okno.minimumSize(), m, ekran);
        if (okno.minimumWidth() > naEkranie.width() || okno.minimumHeight() > naEkranie.height())
            okno.setMinimumSize(okno.minimumSize().boundedTo(naEkranie));
        okno.setGeometry(
            QRect(PolozenieNaObszarze(*polozenie + QPoint(m.left(), m.top()), naEkranie, m, ekran), naEkranie));
    } else {
        // Stored for a place no screen shows (another monitor set-up, a damaged value): the
        // design size, centred, as if nothing had been stored.
        okno.setGeometry(
            QRect(SrodekEkranu(rozmiarProjektu.grownBy(m), ekrany) + QPoint(m.left(), m.top()), rozmiarProjektu));
        DopasujDoEkranu(okno, rozmiarProjektu, TMiejsceOkna::Zostaw);
    }
    const QString stan = parametry.CzytajTekst(f, klucz(klucze::OKNO_STATE), QString()).trimmed();
    if (stan == QLatin1String("1"))
        okno.setWindowState(Qt::WindowMinimized);
    else if (stan == QLatin1String("2"))
        okno.setWindowState(Qt::WindowMaximized);
    else if (stan == QLatin1String("0"))
        okno.setWindowState(Qt::WindowNoState);
}

void ZapiszGeometrie(const QWidget& okno, TParametry& parametry, int idUzytkownika) {
    const int f = TParametry::FirmaModulu;
    auto klucz = [&](QLatin1StringView k) { return TParametry::KluczUzytkownika(k, idUzytkownika); };
    const QRect g = okno.isMaximized() || okno.isMinimized() ? okno.normalGeometry() : okno.geometry();
    // Only a place where the window can be found again is stored; otherwise what is stored stays
    // (and is ignored at the next start when it cannot be found either).
    const QList<QRect> ekrany = DostepneEkrany();
    const QRect zRamka = g.marginsAdded(ramka(okno));
    const bool naEkranie =
        g.isValid() && g.width() <= NajwiekszyRozmiarOkna && g.height() <= NajwiekszyRozmiarOkna &&
        (ekrany.isEmpty() || PolozenieNaEkranach(zRamka.left(), zRamka.top(), zRamka.size(), ekrany) == zRamka.topLeft());
    if (!naEkranie) return;
    parametry.ZapiszTekst(f, klucz(klucze::OKNO_WYSOKOSC), QString::number(g.height()));
    parametry.ZapiszTekst(f, klucz(klucze::OKNO_SZEROKOSC), QString::number(g.width()));
    parametry.ZapiszTekst(f, klucz(klucze::OKNO_TOP), QString::number(g.top()));
    parametry.ZapiszTekst(f, klucz(klucze::OKNO_LEFT), QString::number(g.left()));
    parametry.ZapiszTekst(f, klucz(klucze::OKNO_STATE), okno.isMinimized()   ? QStringLiteral("1")
                                                        : okno.isMaximized() ? QStringLiteral("2")
                                                                             : QStringLiteral("0"));
}

}  // namespace tavik
