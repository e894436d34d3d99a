#include "platform/pytania/Pytania.h"

#include <QApplication>
#include <QPushButton>
#include <QFileDialog>
#include <QMessageBox>

namespace tavik {

namespace {

// "Opis|*.ext|Opis2|*.e2" into Qt's "Opis (*.ext);;Opis2 (*.e2)".
QString filtrQt(const QString& filtr) {
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2)
        wynik << czesci[i] + QStringLiteral(" (") + QString(czesci[i + 1]).replace(';', ' ') +
                     QLatin1Char(')');
    return wynik.join(QStringLiteral(";;"));
}

// Message texts carry names and remarks from the database: a box shows them as plain text,
// never as markup that a message box would otherwise guess at.
class TPytaniaOkna : public TPytania {
public:
    void Komunikat(const QString& tekst, Ikona ikona) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qWarning("%s", qUtf8Printable(tekst));
            return;
        }
        QMessageBox box(ikona == Ikona::Blad          ? QMessageBox::Critical
                        : ikona == Ikona::Ostrzezenie ? QMessageBox::Warning
                        : ikona == Ikona::Pytanie     ? QMessageBox::Question
                                                      : QMessageBox::Information,
                        QApplication::applicationDisplayName(), tekst, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool TakNie(const QString& tytul, const QString& tekst) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        QMessageBox box(QMessageBox::Question, tytul, tekst, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QAbstractButton* tak = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        box.exec();
        return box.clickedButton() == tak;
    }
    QString PlikDoZapisu(const QString& tytul, const QString& filtr,
                         const QString& domyslnaNazwa) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), tytul, domyslnaNazwa,
                                            filtrQt(filtr));
    }
    QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool wiele) override {
        if (wiele)
            return QFileDialog::getOpenFileNames(QApplication::activeWindow(), tytul, QString(),
                                                 filtrQt(filtr));
        const QString plik = QFileDialog::getOpenFileName(QApplication::activeWindow(), tytul,
                                                          QString(), filtrQt(filtr));
        return plik.isEmpty() ? QStringList() : QStringList{plik};
    }
};

TPytania* biezace = nullptr;

}  // namespace

TPytania& Pytania() {
    static TPytaniaOkna domyslne;
    return biezace ? *biezace : domyslne;
}

TPytania* UstawPytania(TPytania* pytania) {
    TPytania* poprzednie = biezace;
    biezace = pytania;
    return poprzednie;
}

void TPytaniaSkrypt::Komunikat(const QString& tekst, Ikona) {
    wpisy.append({QStringLiteral("komunikat"), QString(), tekst});
}

bool TPytaniaSkrypt::TakNie(const QString& tytul, const QString& tekst) {
    wpisy.append({QStringLiteral("taknie"), tytul, tekst});
    return odpowiedziTakNie.isEmpty() ? false : odpowiedziTakNie.takeFirst();
}

QString TPytaniaSkrypt::PlikDoZapisu(const QString& tytul, const QString&, const QString&) {
    wpisy.append({QStringLiteral("zapis"), tytul, QString()});
    return plikiDoZapisu.isEmpty() ? QString() : plikiDoZapisu.takeFirst();
}

QStringList TPytaniaSkrypt::PlikiDoOtwarcia(const QString& tytul, const QString&, bool) {
    wpisy.append({QStringLiteral("otwarcie"), tytul, QString()});
    return plikiDoOtwarcia.isEmpty() ? QStringList() : plikiDoOtwarcia.takeFirst();
}

QStringList TPytaniaSkrypt::komunikaty() const {
    QStringList wynik;
    for (const auto& w : wpisy)
        if (w.rodzaj == QLatin1String("komunikat")) wynik << w.tekst;
    return wynik;
}

}  // namespace tavik
