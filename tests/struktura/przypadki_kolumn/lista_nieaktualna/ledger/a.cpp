// Moved to the catalogue, still on the list.
const QString Pole = QString(kdane::PODATEK_PIT5L_ZAP);
