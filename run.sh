#!/usr/bin/env bash
# Installs what is missing, builds Quarvel and starts it. Unless QUARVEL_RETAILER_HOST names the
# retailer's real host, the program is pointed at a local stand-in of the retailer's pages on
# 127.0.0.1, so the whole loop works offline. Without a display it prints quarvel-report's output.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh run

port=${QUARVEL_STAND_IN_PORT:-8731}
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "QUARVEL_STAND_IN_PORT=$port is not a port: give a number from 1 to 65535." >&2
    exit 2
fi
host=${QUARVEL_RETAILER_HOST:-127.0.0.1:$port}
build=build/run
mkdir -p "$build"

# The stand-in starts before the build, so that a port already taken is told at once. It is
# listening when its process number comes back; anything else ends here, before the program starts.
if [ -n "${DISPLAY:-}" ] && [ -z "${QUARVEL_RETAILER_HOST:-}" ]; then
    log=$build/stand-in-requests.log
    if ! stand_in=$(python3 tools/stand_in_retailer.py --port "$port" --log "$log" --background)
    then
        echo "The retailer's stand-in cannot listen on 127.0.0.1:$port; another program may use" \
            "that port. Choose another one with QUARVEL_STAND_IN_PORT, for example:" \
            "QUARVEL_STAND_IN_PORT=$((port % 65535 + 1)) $0" >&2
        exit 1
    fi
    trap 'kill "$stand_in" 2>/dev/null || true' EXIT
    echo "The retailer's pages come from a local stand-in on 127.0.0.1:$port (requests: $log)."
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DQUARVEL_RETAILER_HOST="$host" >/dev/null
cmake --build "$build" --target quarvel quarvel-report

if [ -z "${DISPLAY:-}" ]; then
    echo "There is no display here (DISPLAY is not set), so the window cannot open." >&2
    echo "This is what quarvel-report finds on this machine instead:" >&2
    exec "$build/app/quarvel-report"
fi

# Chromium's sandbox inside Qt WebEngine refuses to run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
"$build/app/quarvel"
