#!/usr/bin/env bash
# Installs what is needed, builds what the demo needs (the target "demo": no tests, no
# benchmarks), creates the demo host installation on embedded
# databases (once; it is kept between runs) and starts the host program with the module.
# Without a display the demo runs under Xvfb and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh demo
build=$(realpath "${TAVIK_BUILD_DIR:-build}")
demo=$(realpath -m "${TAVIK_DEMO_DIR:-demo-host}")

if [[ ! -x "$demo/brevik-host" ]]; then
    "$build/bin/brevik-demo" create "$demo"
else
    echo "Używam istniejącej instalacji demonstracyjnej: $demo (usuń ją, aby utworzyć od nowa)"
    # Bring the programs and the module up to date with this build; the data stays.
    cp "$build/bin/brevik-host" "$demo/"
    cp -a "$build"/lib/libbrevikrt.so* "$build"/lib/libtavikfb.so* "$build"/lib/libtavikkoniec.so* "$demo/lib/"
    if [[ -d "$build/Moduly" ]]; then cp -a "$build/Moduly/." "$demo/Moduly/"; fi
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$demo/brevik-host" "$@"
fi
shot="$demo/zrzut-ekranu.png"
echo "Brak ekranu (zmienna DISPLAY nie jest ustawiona): uruchamiam demo pod Xvfb."
echo "Zrzut ekranu okna modułu zostanie zapisany w pliku: $shot"
xvfb-run -a -s "-screen 0 1600x1000x24" "$demo/brevik-host" --screenshot "$shot" "$@"
echo "Zapisano zrzut ekranu: $shot"
