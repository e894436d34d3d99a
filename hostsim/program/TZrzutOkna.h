// --screenshot: waits for the module's first top-level window, lets it paint, saves it as PNG
// and closes it so that the module's run comes to an end.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace q7host {

class TZrzutOkna : public QObject {
    Q_OBJECT
public:
    TZrzutOkna(QString plik, int limitSekund, QObject* rodzic = nullptr);
    void Start();
    // The capture is over (saved or failed), and whether the file was written.
    bool zakonczony() const { return zakonczony_; }
    bool zapisany() const { return zapisany_; }
    // A window the module shows, or nullptr.
    static QWidget* WidoczneOkno();

private:
    void Sprawdz();
    void Zrob();
    static void Zamknij(QWidget* okno);

    QString plik_;
    int limitSekund_;
    QTimer sprawdzanie_, limit_;
    QPointer<QWidget> okno_;
    bool zakonczony_ = false;
    bool zapisany_ = false;
};

}  // namespace q7host
