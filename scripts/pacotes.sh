# SPDX-License-Identifier: MIT
# Sourced by the build, test and package commands. garantirPacotes NAME...: the Debian
# packages named that are missing are installed, as root with apt-get; where that cannot be
# done, the line that would do it is printed and the command stops before it builds anything.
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
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${faltam[@]}"
    else
        echo "missing Debian packages; install them as root with:" >&2
        echo "apt-get update && apt-get install -y --no-install-recommends ${faltam[*]}" >&2
        exit 1
    fi
}

# The packages that Build-Depends of packaging/debian/control names (debhelper for
# debhelper-compat), whatever versions, architectures and profiles it gives them.
dependenciasDeConstrucao() {
    sed -n '/^Build-Depends:/,/^[^ ]/p' "$(dirname "${BASH_SOURCE[0]}")/../packaging/debian/control" |
        sed '1s/^Build-Depends://; /^[^ ]/d' | tr ',' '\n' |
        sed 's/[(<\[].*//; s/^ *//; s/ *$//; s/^debhelper-compat$/debhelper/; /^$/d'
}
