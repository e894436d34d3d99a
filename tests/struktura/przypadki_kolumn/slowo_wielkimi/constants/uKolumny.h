// A catalogue of three columns for the check's own trees.
#define TAVIK_KOLUMNY_DANYCH(K)          \
    K(ID, "int not null", 1, Klucz)      \
    K(UWAGI, "varchar(3000)", 1, Edytor) \
    K(PODATEK_PIT5L_ZAP, "smallint", 2, Edytor | PustaWNowym)

#define TAVIK_KOLUMNY_FIRM(K) K(ID, "int not null", 1, Klucz)
