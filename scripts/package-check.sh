#!/bin/bash
# By hand, as root, never in CI. Builds the Debian package and checks it on this machine:
# lintian, an apt install, the desktop entry and the AppStream file, then Tavorin under Xvfb as
# a new ordinary user with an empty home (first start, a comment written and saved, a restart
# showing it), the user's data directory and that nothing was written under /usr. At the end
# it removes the package, the user and every package it installed itself.
set -euo pipefail
cd "$(dirname "$0")/.."

user=tavorin-check
shots=${SHOTS:-/tmp/tavorin-package-check}
# Typed with xdotool, which maps each Chinese character to a spare key in turn and loses some
# under load; F1 puts the student's Chinese name in front of it.
comment="Works hard and helps others."
apt_opts=(-y -q --no-install-recommends -o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
chmod 755 "$work"
installed_here=()
made_user=no

step() { printf '\n== %s\n' "$*"; }
fail() {
    printf 'FAILED: %s\n' "$*"
    exit 1
}
# What apt would newly install for these arguments, so exactly that can go again at the end.
# Upgrades ("Inst name [old version] ...") stay: removing them could take essentials along.
new_packages() { apt-get -s install "${apt_opts[@]}" "$@" | awk '/^Inst / && $3 !~ /^\[/ {print $2}'; }

cleanup() {
    set +e
    step "Cleaning up"
    if dpkg-query -W -f='${Status}' tavorin 2>/dev/null | grep -q installed; then
        apt-get purge "${apt_opts[@]}" tavorin >/dev/null && echo "package tavorin purged"
    fi
    if [ "$made_user" = yes ]; then
        userdel -r "$user" 2>/dev/null
        echo "user $user and its home removed"
    fi
    local gone=()
    for p in "${installed_here[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" && gone+=("$p")
    done
    if [ ${#gone[@]} -gt 0 ]; then
        apt-get purge "${apt_opts[@]}" "${gone[@]}" >/dev/null && echo "purged what this run installed: ${gone[*]}"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

[ "$(id -u)" = 0 ] || fail "run as root"
id "$user" >/dev/null 2>&1 && fail "user $user exists already"
dpkg-query -W -f='${Status}' tavorin 2>/dev/null | grep -q "ok installed" && fail "tavorin is installed already"

step "Checking tools"
tools=()
for p in desktop-file-utils appstream lintian xdotool sqlcipher xvfb xauth imagemagick; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || tools+=("$p")
done
if [ ${#tools[@]} -gt 0 ]; then
    apt-get update -q >/dev/null
    mapfile -t new < <(new_packages "${tools[@]}")
    apt-get install "${apt_opts[@]}" "${tools[@]}" >/dev/null
    installed_here+=("${new[@]}")
    echo "installed for this check: ${new[*]}"
else
    echo "all present"
fi

step "Building the package"
scripts/build.sh >/dev/null
rm -f build/tavorin_*.deb
(cd build && cpack -G DEB | grep -E "package:|CPack Error") || fail "cpack"
deb=$(ls build/tavorin_*.deb)
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

step "lintian $(basename "$deb")"
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
echo "${lintian_out:-(no tags)}"
grep -q '^E:' <<<"$lintian_out" && fail "lintian reports errors"

step "Installing with apt"
mapfile -t deps < <(new_packages "./$deb" | grep -vx tavorin || true)
apt-get install "${apt_opts[@]}" "./$deb" >/dev/null
installed_here+=("${deps[@]}")
[ ${#deps[@]} -gt 0 ] && echo "dependencies installed: ${deps[*]}"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' tavorin
dpkg -L tavorin | grep -E '/(bin|tavorin|applications|metainfo)/.' | sort

step "Validating the installed desktop entry and AppStream file"
desktop-file-validate /usr/share/applications/org.example.tavorin.desktop && echo "desktop-file-validate: passed"
appstreamcli validate --no-net /usr/share/metainfo/org.example.tavorin.metainfo.xml

step "A new user with an empty home"
skel=$(mktemp -d)
useradd --create-home --skel "$skel" --shell /bin/sh "$user"
made_user=yes
rmdir "$skel"
home=$(getent passwd "$user" | cut -d: -f6)
[ -z "$(ls -A "$home")" ] || fail "$home is not empty"
echo "$user, home $home (empty)"
mkdir -p "$work/shots"
chown "$user" "$work/shots"

# The user's part, under Xvfb: three starts of the installed program, driven by the keyboard
# as a teacher would (menus by Alt and their letter), with the mouse only to reach the editor.
cat >"$work/session.sh" <<'SESSION'
#!/bin/sh
set -eu
shots=$1 comment=$2
data=$HOME/.local/share/Tavorin
key() { for k in "$@"; do xdotool key "$k"; sleep 0.8; done; }
start() {
    tavorin >>"$shots/tavorin.log" 2>&1 &
    pid=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name Tavorin | head -1) || {
        echo "no main window"; kill "$pid"; exit 1; }
    sleep 2
    echo "main window shown (start $1)"
}
# Without a window manager, a closed dialog leaves the keyboard focus nowhere: take it back.
focus() { xdotool windowfocus --sync "$win"; }
quit() {
    focus
    key alt+f x Return # exit; "really?" OK
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || { echo "ended"; return; }; sleep 1; done
    echo "did not end"; kill "$pid"; exit 1
}
choose_class() {
    focus
    key alt+s c Return
}
dbkey() { sed -n 's/^Password=//p' "$data/config.dat" | tr -d '\r'; }
sql() { sqlcipher "$data/py.dat" "PRAGMA key='$(dbkey)'; PRAGMA cipher_page_size=4096; PRAGMA kdf_iter=4000; $1" | grep -v '^ok$' || true; }

start 1
import -window root "$shots/1-first-start.png"
quit
ls -l "$data"

# The class and its students, as the class dialogs would add them.
sql "insert into class values(1,'四(2)班',2026,1,'林老师');
     insert into student values(1,'陈思远',1); insert into student values(2,'林晓雨',1);"

start 2
choose_class
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + WIDTH - 140)) $((Y + HEIGHT / 2)) click 1
sleep 0.5
xdotool type --delay 60 "$comment"
key F1
import -window root "$shots/2-written.png"
key alt+s n y Return # next student: save? yes; saved
quit

start 3
choose_class
import -window root "$shots/3-after-restart.png"
quit
echo "stored comment: $(sql "select hex(remark) from remark where classid=1 and id=1;")"
SESSION
chmod 755 "$work/session.sh"

step "Starting Tavorin as $user under Xvfb"
touch "$work/marker"
sleep 1
runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
    LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1366x800x24" "$work/session.sh" "$work/shots" "$comment" \
    | tee "$work/session.out"
mkdir -p "$shots"
cp "$work"/shots/* "$shots"/
echo "screenshots and the program's output in $shots"

step "Checking the results"
data="$home/.local/share/Tavorin"
for f in py.dat config.dat 小学.dat 初中.dat 高中.dat; do
    [ -f "$data/$f" ] || fail "$data/$f is missing"
done
echo "$data holds py.dat, config.dat and the three libraries"
stat -c '%A %U %n' "$data"
stored=$(sed -n 's/^stored comment: //p' "$work/session.out")
gbk_hex() { printf '%s' "$1" | iconv -f UTF-8 -t GB18030 | od -An -tx1 | tr -d ' \n' | tr a-f A-F; }
for part in "陈思远同学：" "$comment"; do
    grep -q "$(gbk_hex "$part")" <<<"$stored" || fail "\"$part\" is not in py.dat after the restart"
done
echo "the comment saved in start 2 is in py.dat after the restart"
written=$(find /usr -xdev \( -user "$user" -o -newer "$work/marker" \) -print)
[ -z "$written" ] || fail "written under /usr: $written"
echo "nothing written under /usr"

step "Removing the package"
apt-get purge "${apt_opts[@]}" tavorin >/dev/null
dpkg-query -W -f='${Status}' tavorin 2>/dev/null | grep -q "ok installed" && fail "tavorin still installed"
for p in /usr/bin/tavorin /usr/lib/*/tavorin /usr/share/tavorin /usr/share/applications/org.example.tavorin.desktop; do
    [ ! -e "$p" ] || fail "$p left behind"
done
echo "tavorin removed; no file of it left under /usr"
echo
echo "ALL CHECKS PASSED"
