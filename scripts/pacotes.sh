# SPDX-License-Identifier: MIT
# Sourced by the build, test and package commands. Each installs what it needs and is missing,
# as root with apt-get; where that cannot be done, it prints the line that would do it, and the
# command stops before it builds anything. Where nothing is missing, apt is left alone.

# apt-get update, once a run, before the first install.
atualizar() {
    [ -n "${pacotesAtualizados:-}" ] || apt-get update
    pacotesAtualizados=1
}

# garantirPacotes NAME...: the Debian packages named that are missing.
garantirPacotes() {
    if ! command -v dpkg-query >/dev/null; then
        echo "not Debian: no package is checked; these are needed: $*" >&2
        return 0
    fi
    local faltam=() pacote
    for pacote in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$pacote" 2>/dev/null)" = installed ] ||
            faltam+=("$pacote")
    done
    [ ${#faltam[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        echo "installing: ${faltam[*]}"
        atualizar
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${faltam[@]}"
    else
        echo "missing Debian packages; install them as root with:" >&2
        echo "apt-get update && apt-get install -y --no-install-recommends ${faltam[*]}" >&2
        exit 1
    fi
}

# garantirConstrucao: the Build-Depends of packaging/debian/control that are missing, as dpkg
# tells them and apt installs them from that file (dpkg-dev first, which has the teller).
garantirConstrucao() {
    garantirPacotes dpkg-dev
    local pasta faltam
    pasta=$(cd "$(dirname "${BASH_SOURCE[0]}")/../packaging" && pwd)
    faltam=$(dpkg-checkbuilddeps "$pasta/debian/control" 2>&1) && return 0
    echo "$faltam"
    if [ "$(id -u)" -eq 0 ]; then
        atualizar
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$pasta"
    else
        echo "install them as root with:" >&2
        echo "apt-get update && apt-get build-dep -y --no-install-recommends $pasta" >&2
        exit 1
    fi
}
