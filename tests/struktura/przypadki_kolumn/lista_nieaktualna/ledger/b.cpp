// On the list: not checked.
const QString Pole = QStringLiteral("PODATEK_PIT5L_ZAP");
