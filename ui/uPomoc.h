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
    bool Otworz() const;

private:
    QString sciezka_;
    QWidget* okno_;
};

}  // namespace tavik
