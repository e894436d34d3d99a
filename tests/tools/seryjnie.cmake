# Included by ctest after the discovered tests: the cases that start a host on an X server of
# their own and end it from outside run alone. Run beside the rest of the suite on a loaded
# machine, a host at times took longer than the cases' time limits to show its window or to end.
foreach(przypadek
        HostOtwarty.ZadaniaNocneDzialajaObokOtwartejTablicy
        HostOtwarty.WylacznyUzytkownikBazyJestNazwany
        Sygnaly/WsadPrzerwany.KonczySieMiedzyWierszamiZKodemSygnaluIOstatniaLinia/Odswiezanie_SIGTERM
        Sygnaly/WsadPrzerwany.KonczySieMiedzyWierszamiZKodemSygnaluIOstatniaLinia/Odswiezanie_SIGINT
        Sygnaly/WsadPrzerwany.KonczySieMiedzyWierszamiZKodemSygnaluIOstatniaLinia/Odswiezanie_SIGHUP
        Sygnaly/WsadPrzerwany.KonczySieMiedzyWierszamiZKodemSygnaluIOstatniaLinia/Schemat_SIGTERM
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Tablica_SIGTERM
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Odswiezanie_SIGINT
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Edytor_SIGHUP
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Schemat_SIGTERM
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Odswiezanie_SIGTERM_KoniecEkranu
        Sygnaly/HostPrzerwany.ModulKonczyBiegZwyklaDroga/Edytor_KoniecEkranu)
    set_tests_properties("tools/${przypadek}" PROPERTIES RUN_SERIAL TRUE)
endforeach()
