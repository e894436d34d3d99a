// What the host reports about its database configuration and session.
#pragma once

#include <QString>

namespace tavik {

struct TKonfiguracja {
    QString Nazwa;
    QString Serwer;
    QString IP;
    QString Port;
    int Protokol = -1;
    QString Sciezka;
    QString StringPolaczenia;
    bool BrakApi = false;
};

}  // namespace tavik
