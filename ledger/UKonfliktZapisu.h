// A value another connection stored while a window had it open, met again when the window
// saves: nothing the other user saved is overwritten unseen. The window's save writes only what
// its user changed; where the other user changed the same value to something else, the user is
// asked, seeing both values, whether his own replaces the stored one.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

#include <functional>

namespace tavik {

class TZglaszanie;

struct TKonfliktZapisu {
    QString Pole;      // the field's label as the window shows it
    QString Zapisana;  // what the other user stored, as text to show
    QString Twoja;     // what this user entered
};

// True: the user's value is written over the stored one; false: the stored one stays.
using TRozstrzygniecieKonfliktu = std::function<bool(const TKonfliktZapisu&)>;

// The question put to the user ("Nie" the default), and the resolution that asks it through
// `zglaszanie`.
QString PytanieOKonflikt(const TKonfliktZapisu& konflikt);
TRozstrzygniecieKonfliktu PytajOKonflikt(TZglaszanie& zglaszanie);

// A value as the question shows it: "(puste)" for null or empty text, a long text cut with "…".
QString TekstDoPytania(const fb::Value& wartosc);
QString TekstDoPytania(const QString& tekst);

// Whether two values are the same for the user: nulls alike, numbers by value whatever their
// kind or scale, dates by day, texts exactly.
bool TakieSame(const fb::Value& a, const fb::Value& b);

}  // namespace tavik
