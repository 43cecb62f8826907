# SPDX-License-Identifier: MIT
# Sourced by the build, test and package commands and by CI's scripts: what each needs from
# Debian, installed when it is missing, and each step run quietly, its whole output in a log of
# its own under build/registos/, with one line said of it.

topo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
registos=$topo/build/registos

# passo WHAT COMMAND...: runs COMMAND, its output in build/registos/WHAT.log, and says in one
# line what it did, how long it took and where the log is. When it fails: the log's last lines
# (in CI, the whole log), that line, and the run stops with its status.
passo() {
    local nome=$1 inicio=$SECONDS estado=0
    shift
    local registo=$registos/$nome.log
    mkdir -p "$registos"
    "$@" >"$registo" 2>&1 || estado=$?
    if [ "$estado" -eq 0 ]; then
        echo "$nome: done in $((SECONDS - inicio)) s ($registo)"
        return 0
    fi
    if [ -n "${CI:-}" ]; then
        cat "$registo"
    else
        tail -n 30 "$registo"
    fi
    echo "$nome: FAILED after $((SECONDS - inicio)) s, status $estado ($registo)"
    exit "$estado"
}

# ferramentas WHO: the packages of scripts/ferramentas.txt that WHO installs.
ferramentas() {
    awk -v quem="$1" '!/^#/ && NF >= 2 {
        n = split($2, quais, ",")
        for (i = 1; i <= n; i++) if (quais[i] == quem) print $1
    }' "$topo/scripts/ferramentas.txt"
}

# garantirPara WHO [build-dep]: garantir the packages of scripts/ferramentas.txt that WHO
# installs, and with build-dep the Build-Depends of debian/control before them.
garantirPara() {
    local pacotes
    mapfile -t pacotes < <(ferramentas "$1")
    [ "${2:-}" != build-dep ] || garantir build-dep
    garantir "${pacotes[@]}"
}

# garantir build-dep | PACKAGE...: debian/control's Build-Depends, as apt-get build-dep reads
# them, or the packages named, installed by apt as root when some are missing, once it has said
# what they are and what they take. Where nothing is missing, apt is only asked, and changes
# nothing. Not root, it prints the line that would install them, and the run stops.
garantir() {
    [ $# -gt 0 ] || return 0
    if ! command -v apt-get >/dev/null; then
        echo "not Debian: no package is checked; these are needed: $*"
        return 0
    fi
    local pedido=(satisfy "$@") nome="$*" plano
    [ "$1" != build-dep ] || pedido=(build-dep "$topo") nome="debian/control's Build-Depends"
    if plano=$(LC_ALL=C apt-get -s --no-install-recommends "${pedido[@]}" 2>&1) &&
        grep -q '^0 upgraded, 0 newly installed' <<< "$plano"; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages; install them as root with:"
        echo "apt-get update && apt-get --no-install-recommends ${pedido[*]}"
        exit 1
    fi
    if [ -z "${pacotesAtualizados:-}" ]; then
        passo apt-get-update apt-get update
        pacotesAtualizados=1
    fi
    plano=$(LC_ALL=C apt-get --assume-no --no-install-recommends "${pedido[@]}" 2>&1 || true)
    mkdir -p "$registos"
    printf '%s\n' "$plano" > "$registos/plano.log"
    echo "to install for $nome:"
    echo "  $(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' <<< "$plano")" \
        "$(grep -E '^After this operation' <<< "$plano") (apt; the list: $registos/plano.log)"
    passo apt-get-install env DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends \
        "${pedido[@]}"
}
