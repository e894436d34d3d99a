// The opener of the help document "Pomoc.pdf", kept next to the module library.
#pragma once

#include <QString>

class QWidget;

namespace tavik {

class TPomoc {
public:
    TPomoc(const QString& sciezkaModulu, QWidget* okno);
    const QString& Sciezka() const { return sciezka_; }
    bool Istnieje() const;
    // Wait cursor while the desktop is asked to open the document; false when it could not be.
    // When no program opens it (at once or as the desktop reports later) a message says so.
    bool Otworz() const;
    static QString KomunikatBledu(const QString& sciezka);

private:
    QString sciezka_;
    QWidget* okno_;
};

}  // namespace tavik
