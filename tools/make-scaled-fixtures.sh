#!/usr/bin/env bash
# Remakes the scaled reader fixtures in tests/fixtures/scaled/: the practice table's screens as
# Chromium draws them at other desktop scales and page zooms, each beside the text of what must be
# read from it (the 1:1 fixture's text, with the scale it was drawn at).
# Usage: tools/with-xvfb.sh --size 2600x1800 -- tools/make-scaled-fixtures.sh BUILD_DIR [CONFIG...]
# A config is d<desktop scale>z<page zoom %>, e.g. d1.5z100 or d1z125; without any, all of them.
# VIEWS="end-345-134 ok" takes only those screens; OUT=DIR writes somewhere else than the fixtures.
# A config ff<desktop scale>z100 draws the screens in Firefox ESR (firefox-esr) at that scale
# instead, e.g. ff1.25z100.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: make-scaled-fixtures.sh BUILD_DIR [CONFIG...]}
shift
shot="$build/tools/zibbo-shot"
out=${OUT:-$here/tests/fixtures/scaled}
mkdir -p "$out"

# The 1:1 fixture of each screen the scaled ones repeat.
views=(${VIEWS:-play-seed7 out pick-partial ok clear roundover tally end-345-134})
configs=("$@")
if ((${#configs[@]} == 0)); then
    configs=(d1.25z100 d1.5z100 d1.75z100 d2z100 d1z67 d1z80 d1z90 d1z110 d1z125 d1z150 d1z200
             d1.25z80 d1.5z110 d1.25z125)
fi

# Chromium's zoom steps from 100 %, as presses of Ctrl+minus (negative) or Ctrl+equal.
presses() {
    case "$1" in
        67) echo -4 ;; 75) echo -3 ;; 80) echo -2 ;; 90) echo -1 ;; 100) echo 0 ;;
        110) echo 1 ;; 125) echo 2 ;; 150) echo 3 ;; 175) echo 4 ;; 200) echo 5 ;;
        *) echo "make-scaled-fixtures: no zoom step $1" >&2; exit 2 ;;
    esac
}

# Chromium at desktop scale $dsf and page zoom $zoom % (set by the loop below), its window
# holding the whole canvas at that zoom; prints the PID of the browser once the page is drawn.
chromium_at() {
    local query=$1 pid win key i
    # The window holds the whole canvas (800 x 520 at 30 from the top) at the page zoom.
    local width=$(( (800 * zoom + 99) / 100 + 40 ))
    local height=$(( (560 * zoom + 99) / 100 + 110 ))
    local n
    n=$(presses "$zoom")
    pid=$("$here/tools/practice-browser.sh" --size "${width}x${height}" --scale "$dsf" "$query")
    # The zoom keys go to the table's window. Chromium's short-lived windows can make a search
    # fail now and then, so it is tried again.
    win=
    for _ in $(seq 1 40); do
        win=$(xdotool search --name '^Practice table' 2>/dev/null | head -n1 || true)
        [ -n "$win" ] && break
        sleep 0.25
    done
    sleep 2
    key=ctrl+equal
    ((n < 0)) && key=ctrl+minus
    for ((i = 0; i < ${n#-}; i++)); do
        xdotool windowactivate --sync "$win" key --clearmodifiers "$key" >/dev/null 2>&1 || true
        sleep 0.4
    done
    # The zoom bubble goes away on its own after a few seconds.
    ((n != 0)) && sleep 5
    echo "$pid"
}

# Firefox ESR at desktop scale $dsf (its layout.css.devPixelsPerPx), in a fresh profile; prints
# the PID of the browser once the page is drawn.
firefox_at() {
    local query=$1 profile pid
    profile=$(mktemp -d /tmp/zibbo-firefox.XXXXXX)
    {
        echo "user_pref(\"layout.css.devPixelsPerPx\", \"$dsf\");"
        echo 'user_pref("browser.shell.checkDefaultBrowser", false);'
        echo 'user_pref("browser.startup.homepage_override.mstone", "ignore");'
        echo 'user_pref("datareporting.policy.dataSubmissionEnabled", false);'
        echo 'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);'
        echo 'user_pref("browser.aboutwelcome.enabled", false);'
        echo 'user_pref("gfx.color_management.mode", 0);'
    } >"$profile/user.js"
    firefox-esr --no-remote --profile "$profile" --width 850 --height 720 \
        "file://$here/practice/index.html?$query" </dev/null >/dev/null 2>&1 &
    pid=$!
    sleep 12
    echo "$pid"
}

# Every view drawn by `BROWSER QUERY` (a function above that starts the browser on the view and
# prints its PID), captured as VIEW-CONFIG.png beside the description of what must be read from it:
# the 1:1 fixture's, with how it was DRAWN and its SCALE.
capture_views() {
    local config=$1 browser=$2 drawn=$3 scale=$4 view query pid name
    for view in "${views[@]}"; do
        query=$(sed -n 's/^query=//p' "$here/tests/fixtures/practice-$view.txt")
        pid=$("$browser" "$query")
        name="$view-$config"
        if "$shot" --table "$out/$name.png"; then
            {
                cat "$here/tests/fixtures/practice-$view.txt"
                echo "drawn=$drawn"
                echo "scale=$scale"
                # Below 1:1 the browser drops some of the game's pixels: such a picture is not
                # read at all, only its scale told.
                if awk -v s="$scale" 'BEGIN { exit !(s < 1) }'; then
                    echo "reads=no"
                fi
            } >"$out/$name.txt"
            echo "$name: $(head -c 24 "$out/$name.png" | od -An -tu1 -j16 -N8 | awk '{print $3*256+$4 "x" $7*256+$8}')"
        else
            echo "$name: no capture" >&2
        fi
        kill "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    done
}

for config in "${configs[@]}"; do
    if [[ $config == ff* ]]; then
        dsf=${config#ff}; dsf=${dsf%z*}
        # Firefox keeps a whole number of its 60 units per CSS pixel in a device pixel, so it
        # draws at 60 / round(60 / scale): 1.1 is drawn at 12/11.
        capture_views "$config" firefox_at "Firefox ESR, desktop scale $dsf, page zoom 100 %" \
            "$(awk "BEGIN { print 60 / int(60 / $dsf + 0.5) }")"
    else
        dsf=${config#d}; dsf=${dsf%z*}
        zoom=${config#*z}
        presses "$zoom" >/dev/null
        capture_views "$config" chromium_at "desktop scale $dsf, page zoom $zoom %" \
            "$(awk "BEGIN { print $dsf * $zoom / 100 }")"
    fi
done
