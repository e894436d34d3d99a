#include "platform/okna/Okna.h"

#include "platform/pytania/Pytania.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QList>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace tavik {

namespace {

// "Opis|*.ext|Opis2|*.e2" into Qt's "Opis (*.ext);;Opis2 (*.e2)". A description that already
// shows its patterns ("Pliki excel(*.xlsx)") is taken as it is: Qt reads the patterns from the
// brackets at its end, and the user would see them twice.
QString filtrQt(const QString& filtr) {
    static const QRegularExpression zWzorcem(QStringLiteral("\\([^()]*\\)\\s*$"));
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2) {
        const QString wzorce = QString(czesci[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (czesci[i].contains(zWzorcem))
            wynik << czesci[i];
        else
            wynik << czesci[i] + QStringLiteral(" (") + wzorce + QLatin1Char(')');
    }
    return wynik.join(QStringLiteral(";;"));
}

// The file list of a file dialog shows sizes and dates in the module's locale: Qt's own model
// writes them with the system's ("21 Dec 2026").
class TDatyPlikow : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int KolumnaRozmiaru = 1;
    static constexpr int KolumnaDaty = 3;

    QVariant data(const QModelIndex& indeks, int rola) const override {
        const auto* pliki = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (rola == Qt::DisplayRole && pliki && indeks.isValid()) {
            const QModelIndex zrodlo = mapToSource(indeks);
            if (indeks.column() == KolumnaDaty) {
                const QDateTime zmiana = pliki->lastModified(zrodlo);
                return zmiana.isValid() ? QLocale().toString(zmiana, QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
            }
            if (indeks.column() == KolumnaRozmiaru && !pliki->isDir(zrodlo))
                return QLocale().formattedDataSize(pliki->size(zrodlo));
        }
        return QIdentityProxyModel::data(indeks, rola);
    }
};

// Qt's own file dialog (the one the module's language reaches) with the module's file list.
std::unique_ptr<QFileDialog> oknoPlikow(const QString& tytul, const QString& sciezka, const QString& filtr) {
    auto okno = std::make_unique<QFileDialog>(QApplication::activeWindow(), tytul, sciezka, filtrQt(filtr));
    okno->setOption(QFileDialog::DontUseNativeDialog);
    okno->setProxyModel(new TDatyPlikow(okno.get()));
    // The dialog sizes its date column for Qt's shorter date: the whole date and time fit, the
    // room taken from the names' column.
    if (auto* lista = okno->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int margines = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista);
        const int potrzeba =
            lista->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 4 * margines + 8;
        QHeaderView* naglowek = lista->header();
        const int brak = naglowek->count() > TDatyPlikow::KolumnaDaty
                             ? potrzeba - naglowek->sectionSize(TDatyPlikow::KolumnaDaty)
                             : 0;
        if (brak > 0) {
            naglowek->resizeSection(TDatyPlikow::KolumnaDaty, potrzeba);
            naglowek->resizeSection(0, std::max(naglowek->sectionSize(0) - brak, 120));
        }
    }
    return okno;
}

// Whether a box may be shown: there are windows, and the program is not ending. A program
// ended from outside closes its windows; a box opened on the way would wait for an answer
// nobody gives, so then a message goes to the log and a question is answered "no".
bool okna() { return qobject_cast<QApplication*>(QCoreApplication::instance()) && !ZakonczenieZadane(); }

// Message texts carry names and remarks from the database: a box shows them as plain text,
// never as markup that a message box would otherwise guess at.
class TPytaniaOkna : public TPytania {
public:
    void Komunikat(const QString& tekst, Ikona ikona) override {
        if (!okna()) {
            qWarning("%s", qUtf8Printable(tekst));
            return;
        }
        QMessageBox box(ikona == Ikona::Blad          ? QMessageBox::Critical
                        : ikona == Ikona::Ostrzezenie ? QMessageBox::Warning
                        : ikona == Ikona::Pytanie     ? QMessageBox::Question
                                                      : QMessageBox::Information,
                        QApplication::applicationDisplayName(), tekst, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override {
        if (!okna()) return false;
        QMessageBox box(QMessageBox::Question, tytul, tekst, QMessageBox::NoButton, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* tak = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        QPushButton* nie = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        box.setDefaultButton(domyslnieTak ? tak : nie);
        box.setEscapeButton(nie);
        box.exec();
        return box.clickedButton() == tak;
    }
    Odpowiedz ZapisacZmiany() override {
        if (!okna()) return Odpowiedz::Anuluj;
        QMessageBox box(QMessageBox::Question, QStringLiteral("Potwierdzenie"), QStringLiteral("Zapisać zmiany?"),
                        QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* tak = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        QPushButton* nie = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        QPushButton* anuluj = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
        box.setDefaultButton(tak);
        box.setEscapeButton(anuluj);
        box.exec();
        if (box.clickedButton() == tak) return Odpowiedz::Tak;
        if (box.clickedButton() == nie) return Odpowiedz::Nie;
        return Odpowiedz::Anuluj;
    }
    QString PlikDoZapisu(const QString& tytul, const QString& filtr, const QString& domyslnaNazwa,
                         const QString& rozszerzenie, bool pytajOZastapienie) override {
        if (!okna()) return QString();
        const auto okno = oknoPlikow(tytul, domyslnaNazwa, filtr);
        okno->setAcceptMode(QFileDialog::AcceptSave);
        okno->setFileMode(QFileDialog::AnyFile);
        if (!rozszerzenie.isEmpty()) okno->setDefaultSuffix(rozszerzenie);
        okno->setOption(QFileDialog::DontConfirmOverwrite, !pytajOZastapienie);
        if (okno->exec() != QDialog::Accepted) return QString();
        return okno->selectedFiles().value(0);
    }
    QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool wiele,
                                const QString& poczatek) override {
        if (!okna()) return {};
        const auto okno = oknoPlikow(tytul, poczatek, filtr);
        okno->setAcceptMode(QFileDialog::AcceptOpen);
        okno->setFileMode(wiele ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (okno->exec() != QDialog::Accepted) return {};
        return okno->selectedFiles();
    }
};

}  // namespace

void UzyjPytanOkien() {
    static TPytaniaOkna okna;
    UstawPytaniaDomyslne(&okna);
}

void ZamknijOkna() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QList<QPointer<QWidget>> proby;
    while (QWidget* modalne = QApplication::activeModalWidget()) {
        if (proby.contains(modalne)) break;  // it refused to close
        proby.append(modalne);
        modalne->close();
    }
    for (QWidget* okno : QApplication::topLevelWidgets())
        if (okno->isVisible() && !proby.contains(okno)) okno->close();
}

}  // namespace tavik
