# SPDX-License-Identifier: MIT
# Sourced by the build, test and package commands and by CI's scripts: what each needs from
# Debian, installed when it is missing, and each step run quietly, its whole output in a log of
# its own under build/registos/, with one line said of it.

topo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
registos=$topo/build/registos

# passo WHAT COMMAND...: runs COMMAND, its output in build/registos/WHAT.log, and says in one
# line what it did, how long it took and where the log is. When it fails: the log's last lines
# (in CI, the whole log), that line, and the run stops with its status. COMMAND runs as a job of
# its own, so that a shell function stops at its first failure as the script would (a function
# whose status is tested runs to its end), and sets nothing in the caller.
passo() {
    local nome=$1 inicio=$SECONDS estado=0
    shift
    local registo=$registos/$nome.log
    mkdir -p "$registos"
    "$@" >"$registo" 2>&1 &
    wait $! || estado=$?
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

# aoLado WHAT COMMAND...: passo WHAT COMMAND... in the background, beside the others;
# esperarLados waits for every one, and fails naming those that failed.
lados=()
aoLado() {
    passo "$@" &
    lados+=("$1=$!")
}
esperarLados() {
    local lado falharam=()
    for lado in "${lados[@]}"; do
        wait "${lado##*=}" || falharam+=("${lado%=*}")
    done
    lados=()
    [ ${#falharam[@]} -eq 0 ] || { echo "failed: ${falharam[*]}"; exit 1; }
}

# ferramentas WHO: the packages of scripts/ferramentas.txt that WHO installs.
ferramentas() {
    awk -v quem="$1" '!/^#/ && NF >= 2 {
        n = split($2, quais, ",")
        for (i = 1; i <= n; i++) if (quais[i] == quem) print $1
    }' "$topo/scripts/ferramentas.txt"
}

# garantirPara WHO [build-dep]: garantir the packages of scripts/ferramentas.txt that WHO
# installs, and with build-dep debian/control's Build-Depends too, as apt reads them: all in one
# go.
garantirPara() {
    local pacotes nome="the $1 tools of scripts/ferramentas.txt"
    mapfile -t pacotes < <(ferramentas "$1")
    if [ "${2:-}" = build-dep ]; then
        pacotes+=("$(awk '/^Build-Depends:/ { sub(/^Build-Depends:/, ""); campo = 1 }
            campo && /^[^ ]/ && !/^Build-Depends:/ { exit }
            campo { printf "%s", $0 }' "$topo/debian/control" | sed 's/^ *//')")
        nome="debian/control's Build-Depends and $nome"
    fi
    garantir "$nome" "${pacotes[@]}"
}

# atualizar: apt's lists, read anew once a run.
atualizar() {
    if [ -z "${pacotesAtualizados:-}" ]; then
        passo apt-get-update apt-get update
        pacotesAtualizados=1
    fi
}

# garantir WHAT PACKAGE...: the packages named (or dependencies, as Build-Depends writes them)
# that are missing, installed by apt as root, once it has said what they are for (WHAT) and
# what they take. Where nothing is missing, apt is only asked, and changes nothing. Not root, it
# says the same and prints the one line that installs them, for root or sudo to run, and stops;
# that line ends with the command in tambemComoRaiz, where the caller has one more to run as root.
garantir() {
    local nome=$1
    shift
    [ $# -gt 0 ] || return 0
    if ! command -v apt-get >/dev/null; then
        echo "not Debian: no package is checked; these are needed: $*"
        return 0
    fi
    local plano
    if plano=$(LC_ALL=C apt-get satisfy -s --no-install-recommends "$@" 2>&1) &&
        grep -q '^0 upgraded, 0 newly installed' <<< "$plano"; then
        return 0
    fi
    # Not root, apt says what it would do without the lock, which only root may take.
    local raiz=1 sem=(-o Debug::NoLocking=1)
    if [ "$(id -u)" -eq 0 ]; then
        atualizar
        sem=()
    else
        raiz=
    fi
    plano=$(LC_ALL=C apt-get satisfy --assume-no --no-install-recommends "${sem[@]}" "$@" 2>&1 ||
        true)
    mkdir -p "$registos"
    printf '%s\n' "$plano" > "$registos/plano.log"
    echo "to install for $nome:"
    echo "  $(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' <<< "$plano")" \
        "$(grep -E '^After this operation' <<< "$plano") (apt; the list: $registos/plano.log)"
    if [ -z "$raiz" ]; then
        echo "not root: run this as root, or with sudo in front, then this command again:"
        printf "sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get satisfy -y"
        printf ' --no-install-recommends'
        printf ' "%s"' "$@"
        echo "${tambemComoRaiz:+ && $tambemComoRaiz}'"
        exit 1
    fi
    passo apt-get-install env DEBIAN_FRONTEND=noninteractive apt-get satisfy -y \
        --no-install-recommends "$@"
}
