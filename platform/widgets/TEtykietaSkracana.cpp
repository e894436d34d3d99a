#include "platform/widgets/TEtykietaSkracana.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace tavik {

TEtykietaSkracana::TEtykietaSkracana(QWidget* rodzic) : TEtykietaSkracana(QString(), rodzic) {}

TEtykietaSkracana::TEtykietaSkracana(const QString& tekst, QWidget* rodzic) : QLabel(rodzic) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(tekst);
}

QString TEtykietaSkracana::jednaLinia() const {
    QString t = text();
    for (QChar& c : t)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return t;
}

QRect TEtykietaSkracana::obszarTekstu() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString TEtykietaSkracana::WidocznyTekst() const {
    return fontMetrics().elidedText(jednaLinia(), Qt::ElideRight, obszarTekstu().width());
}

QSize TEtykietaSkracana::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QMargins ramka = contentsMargins();
    const int m = 2 * margin();
    // One pixel more than the advance: some fonts draw a little past it.
    return QSize(fm.horizontalAdvance(jednaLinia()) + 1 + m + ramka.left() + ramka.right(),
                 fm.height() + m + ramka.top() + ramka.bottom());
}

QSize TEtykietaSkracana::minimumSizeHint() const {
    const QSize calosc = sizeHint();
    return QSize(std::min(calosc.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3), calosc.height());
}

void TEtykietaSkracana::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const int wyrownanie = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine;
    style()->drawItemText(&p, obszarTekstu(), wyrownanie, palette(), isEnabled(), WidocznyTekst(),
                          foregroundRole());
}

bool TEtykietaSkracana::event(QEvent* e) {
    // The whole text as the tooltip, but only of a text that is cut; a tooltip set by the owner
    // is shown as it is.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* pomoc = static_cast<QHelpEvent*>(e);
        // As rich text of the escaped text: a name that looks like markup is shown as written.
        if (Skrocona())
            QToolTip::showText(pomoc->globalPos(), Qt::convertFromPlainText(text(), Qt::WhiteSpaceNormal), this,
                               rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

}  // namespace tavik
