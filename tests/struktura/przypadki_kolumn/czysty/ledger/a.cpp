// The catalogue's constants, a caption, a template variable and a key column: nothing to report.
// A comment may name PODATEK_PIT5L_ZAP.
const QString Zapytanie = QStringLiteral("select d.ID, d.%1 from P7341_ZLD_DANE d").arg(kdane::PODATEK_PIT5L_ZAP);
const QString Tytul = QStringLiteral("Uwagi do ZUS");
const QString Zmienna = QStringLiteral("{PODATEK_PIT5L_ZAP}");
const QString Inna = QStringLiteral("PODATEK_PIT5L_ZAPLATA");
