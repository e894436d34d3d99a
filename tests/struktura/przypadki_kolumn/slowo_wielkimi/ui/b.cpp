// A plain-word column in capitals, beside a caption with the same word.
const QString Tytul = QStringLiteral("Uwagi");
const QString Pole = QStringLiteral("UWAGI");
