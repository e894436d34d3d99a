#!/usr/bin/env bash
# The Debian package as an office gets it: made from the build, unpacked into a temporary root,
# its programs run from there without LD_LIBRARY_PATH (also on a demo installation), its units
# verified by systemd with the unpacked paths, lintian without an error.
#   test_pakiet.sh BUILD_DIR BREVIK_DEMO
set -uo pipefail
build=$(realpath "${1:?build folder}")
demo_exe=${2:?brevik-demo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/tavik_*_amd64.deb 2>/dev/null | head -1)
[[ -f $deb ]] || { echo "FAIL: no tavik_<version>_amd64.deb: $(ls "$work/out")" >&2; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "tavik_${version}_amd64.deb" ]] || fail "file name $(basename "$deb") for version $version"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 libqt6core6 firebird3.0-server-core; do
    [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null | grep -qx /etc/default/tavik ||
    fail "/etc/default/tavik is not a conffile"

root="$work/root"
dpkg-deb -x "$deb" "$root"
opt="$root/opt/tavik"
for f in bin/tavik-refresh bin/tavik-remind bin/tavik-calendar bin/tavik-rtf2html Moduly/libP7341Registry.so Moduly/P7341/libP7341.so \
         Moduly/P7341/Pomoc.pdf Moduly/P7341/Przypomnienie.Rtf Moduly/P7341/Wiadomosc.Rtf; do
    [[ -f "$opt/$f" ]] || fail "missing /opt/tavik/$f"
done
# Every library found in the package itself or the system, none in the build tree.
for f in "$opt"/bin/* "$opt"/lib/*.so "$opt"/Moduly/P7341/libP7341.so; do
    resolved=$(env -u LD_LIBRARY_PATH ldd "$f" 2>&1)
    grep -q "not found" <<< "$resolved" && fail "$(basename "$f"): $(grep "not found" <<< "$resolved")"
    grep -q "$build" <<< "$resolved" && fail "$(basename "$f") loads from the build tree: $(grep "$build" <<< "$resolved")"
done

for program in tavik-remind tavik-refresh tavik-calendar tavik-rtf2html; do
    env -i PATH=/usr/bin:/bin "$opt/bin/$program" --help > "$work/help" 2>&1 || fail "$program --help: status $?: $(head -c 300 "$work/help")"
    grep -q "^Użycie: $program" "$work/help" || fail "$program --help: $(head -c 300 "$work/help")"
done

# The nightly jobs' commands on a demo installation, from the unpacked root (in a clean
# environment but for the options of a sanitizer build).
"$demo_exe" create "$work/host" --companies 3 > "$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; exit 1; }
sanitizer=()
[[ -n "${ASAN_OPTIONS:-}" ]] && sanitizer+=("ASAN_OPTIONS=$ASAN_OPTIONS")
[[ -n "${UBSAN_OPTIONS:-}" ]] && sanitizer+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
env -i PATH=/usr/bin:/bin HOME="$work" "${sanitizer[@]}" "$opt/bin/tavik-refresh" "$work/host" --previous-month > "$work/refresh" 2>&1 ||
    fail "tavik-refresh --previous-month: status $?: $(tail -5 "$work/refresh")"
env -i PATH=/usr/bin:/bin HOME="$work" "${sanitizer[@]}" "$opt/bin/tavik-remind" "$work/host" --dry-run > "$work/remind" 2>&1 ||
    fail "tavik-remind --dry-run: status $?: $(tail -5 "$work/remind")"
env -i PATH=/usr/bin:/bin HOME="$work" "${sanitizer[@]}" "$opt/bin/tavik-calendar" "$work/host" "$work/terminy.ics" --months 1 > "$work/calendar" 2>&1 ||
    fail "tavik-calendar: status $?: $(tail -5 "$work/calendar")"
grep -q '^BEGIN:VCALENDAR' "$work/terminy.ics" 2>/dev/null || fail "tavik-calendar wrote no calendar"

# The units with the unpacked paths, as systemd reads them.
mkdir "$work/units"
for f in "$root"/lib/systemd/system/tavik-*; do
    sed "s|/opt/tavik|$opt|g; s|/etc/default/tavik|$root/etc/default/tavik|g" "$f" > "$work/units/$(basename "$f")"
done
for u in tavik-refresh.service tavik-refresh.timer tavik-remind.service tavik-remind.timer tavik-calendar.service \
         tavik-calendar.timer; do
    [[ -f "$work/units/$u" ]] || fail "no unit $u"
done
systemd-analyze verify "$work"/units/* > "$work/verify" 2>&1 || fail "systemd-analyze verify: $(cat "$work/verify")"
# The program each service runs as the installation's user (after runuser's "--").
for s in tavik-refresh tavik-remind tavik-calendar; do
    command=$(sed -n 's/^ExecStart=.* -- \([^ ]*\).*/\1/p' "$work/units/$s.service")
    [[ -x $command ]] || fail "$s.service runs $command, which is not an executable of the package"
done
grep -q '^Persistent=true' "$work/units/tavik-remind.timer" || fail "the reminders' timer does not catch up"

lintian "$deb" > "$work/lintian" 2>&1
if grep -q '^E: ' "$work/lintian"; then fail "lintian: $(grep '^E: ' "$work/lintian")"; fi

(( failures == 0 )) || exit 1
echo "ok: $(basename "$deb")"
