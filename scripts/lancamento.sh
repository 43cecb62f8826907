#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lancamento.sh RELEASE: README and the reference as a new user follows them, in new minbase
# roots of RELEASE (bookworm, trixie), side by side: the test command; the other sh blocks,
# which must leave the tree as it was; a maintainer's own plain packaging, under nocheck and
# with its tests. Run as root; MINUTOS bounds each command (60 by default).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, ...)" >&2; exit 2; }
lancamento=$1
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (mmdebstrap and chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
. scripts/passos.sh
. scripts/raizes.sh
garantirPara raizes

# Every sh block, in order: README's first three are the build, test and package commands.
blocos=()
mapfile -d '' -t blocos < <(python3 tests/exemplos.py --sh README.md docs/referencia.md)
[ ${#blocos[@]} -ge 3 ] ||
  { echo "no build, test and package command in README's sh blocks"; exit 1; }

trabalho=$(mktemp -d /var/tmp/raiz-"$lancamento".XXXXXX)
trap 'rm -rf --one-file-system "$trabalho"' EXIT
passo "raiz-$lancamento" novaRaiz "$lancamento" "$trabalho/nova"
for copia in leitor mantenedor; do
  cp -a "$trabalho/nova" "$trabalho/$copia"
done

emCada() {
  local inicio=$SECONDS
  echo "== $(basename "$1") root of $lancamento:"
  sed 's/^/   /' <<< "$2"
  naRaiz "$@"
  echo "== took $((SECONDS - inicio)) s"
}
# The programs the build command built, as a user runs them; those of the packages are the
# DEP-8 test's, in the autopkgtest block.
programas='printf "abc xyz\n" > /tmp/carta
  build/programas/velarim /tmp/carta 3 /tmp/cifrada
  build/programas/revelim /tmp/cifrada 3 /tmp/decifrada
  test "$(cat /tmp/cifrada)" = "def abc" && cmp /tmp/carta /tmp/decifrada
  echo "the programs at build/programas: abc xyz -> def abc -> abc xyz"'
# The tree's files, but for the build folder, which git ignores.
arvore='find . -path ./build -prune -o -print | sort'
leitor() {
  emCada "$trabalho/leitor" "$arvore > /root/arvore-antes"
  local i
  for i in "${!blocos[@]}"; do
    if [ "$i" -eq 1 ] || [[ ${blocos[$i]} == *scripts/arquiteturas.sh* ]]; then
      continue
    fi
    emCada "$trabalho/leitor" "${blocos[$i]}"
    [ "$i" -ne 0 ] || emCada "$trabalho/leitor" "$programas"
  done
  emCada "$trabalho/leitor" \
    "$arvore | diff /root/arvore-antes - && echo 'the blocks left the tree as it was'"
}
# A maintainer's own packaging: a plain rules, and the changelog of a Debian revision of the
# upstream version. With this tree's Build-Depends it builds under nocheck without GoogleTest.
# With the Build-Depends a maintainer writes for a CMake project tested with GoogleTest, and so
# without python3, it builds under nocheck too; without nocheck its tests fail in dh_auto_test,
# naming python3. With python3 too, a user who is not root, as Debian's build daemons are,
# builds it and passes its tests, with no tool of root's tests.
mantenedor() {
  emCada "$trabalho/mantenedor" '. scripts/passos.sh
  printf "#!/usr/bin/make -f\n%%:\n\tdh \$@ --buildsystem=cmake\n" > debian/rules
  printf "%s\n" "trocalhas (1.0.0-1) unstable; urgency=medium" "" "  * Packaged." "" \
    " -- A Maintainer <maintainer@example.org>  Tue, 22 Dec 2026 00:00:00 +0000" > debian/changelog
  echo "3.0 (quilt)" > debian/source/format
  garantirPara mantenedor
  construir() { DEB_BUILD_OPTIONS="$1 parallel=$(nproc)" dpkg-buildpackage -us -uc -b "${@:2}"; }
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends -Pnocheck ./ >/dev/null
  if [ -e /usr/include/gtest/gtest.h ]; then
    echo "GoogleTest is installed for the nocheck build"; exit 1
  fi
  construir nocheck -Pnocheck
  dpkg-deb -f ../trocalhas_1.0.0-1_*.deb Version | grep -qx 1.0.0-1
  dependencias="debhelper-compat (= 13), cmake, libgtest-dev, libgmock-dev, libbenchmark-dev"
  sed -i -e "/^Build-Depends:/,/^Standards-Version:/{/^Standards-Version:/!d}" \
    -e "/^Standards-Version:/i Build-Depends: $dependencias" debian/control
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends ./ >/dev/null
  construir nocheck
  if construir "" > /tmp/testado.log 2>&1; then
    echo "the maintainer build passed its tests"
  elif grep -q "^dh_auto_test: error" /tmp/testado.log && grep -q falta_python3 /tmp/testado.log
  then
    echo "the maintainer build failed in dh_auto_test, naming python3"
  else
    tail -n 40 /tmp/testado.log
    exit 1
  fi
  sed -i "s/^Build-Depends: .*/&, python3/" debian/control
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends ./ >/dev/null
  useradd -m construtor
  cp -a . /home/construtor/trocalhas
  chown -R construtor /home/construtor
  su construtor -s /bin/bash -c "cd ~/trocalhas && DEB_BUILD_OPTIONS=parallel=$(nproc) \
    dpkg-buildpackage -us -uc -b" > /tmp/utilizador.log 2>&1 ||
    { tail -n 40 /tmp/utilizador.log; exit 1; }
  echo "with python3 too, it passed its tests as a user who is not root"'
}
aoLado "teste-$lancamento" emCada "$trabalho/nova" "${blocos[1]}"
aoLado "leitor-$lancamento" leitor
aoLado "mantenedor-$lancamento" mantenedor
esperarLados
