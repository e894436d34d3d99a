// The About window "O programie": the module's name, version and maker, and its history.
#pragma once

#include <QDialog>
#include <QString>

class QTextEdit;

namespace tavik {

class TOprogramie : public QDialog {
    Q_OBJECT
public:
    // `wersja` is the version text, `stronaWsparcia` the maker's support page.
    TOprogramie(const QString& wersja, const QString& stronaWsparcia, QWidget* parent = nullptr);

private:
    QTextEdit* informacje_;
    QTextEdit* historia_;
};

}  // namespace tavik
