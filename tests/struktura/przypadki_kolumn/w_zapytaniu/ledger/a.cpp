// A column written into a statement, in small letters and split across two literals.
const QString Zapytanie = QStringLiteral(
    "select d.ID, "
    "d.podatek_pit5l_zap from P7341_ZLD_DANE d");
