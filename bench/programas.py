#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-program speed of velarim and revelim from one or more build folders, beside tr.

What it measures, and how, bench/README.md tells.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

MIB = 1 << 20
CHAVE = 3
CHAVES = (3, -3, 2147483647, -2147483648)
LETRAS = "abcdefghijklmnopqrstuvwxyz"

PALAVRAS = ("de a o que e do da em um para com não uma os no se na por mais as dos como mas "
            "foi ao ele das tem à seu sua ou ser quando muito há nos já está eu também só "
            "pelo pela até isso ela entre era depois sem mesmo aos ter seus quem nas me esse "
            "eles estão você tinha foram essa num nem suas meu às minha têm numa pelos elas "
            "havia seja qual será nós tenho lhe deles essas esses pelas este fosse dele "
            "coração ação pão irmã avó café génio órgão último índice cidade tempo").split()


def fazer_texto(caminho, tamanho):
    aleatorio = random.Random(1)
    partes, total = [], 0
    while total < min(tamanho, 4 * MIB):
        frase = aleatorio.choices(PALAVRAS, k=aleatorio.randint(4, 14))
        frase[0] = frase[0].capitalize()
        if aleatorio.random() < 0.2:
            frase.insert(aleatorio.randrange(len(frase)), str(aleatorio.randint(0, 99999)))
        linha = " ".join(frase) + aleatorio.choice(".,;!?:") + ("\n" if aleatorio.random() < 0.3 else " ")
        partes.append(linha)
        total += len(linha.encode())
    escrever_repetido(caminho, "".join(partes).encode(), tamanho)


def fazer_aleatorio(caminho, tamanho):
    escrever_repetido(caminho, random.Random(2).randbytes(min(tamanho, 16 * MIB)), tamanho)


def escrever_repetido(caminho, bloco, tamanho):
    with open(caminho, "wb") as f:
        resta = tamanho
        while resta > 0:
            f.write(bloco[:resta])
            resta -= min(resta, len(bloco))


class Construcao:
    """One build folder: its two programs, its floor, and a program of someone else's."""

    def __init__(self, texto):
        self.nome, _, pastas = texto.rpartition("=")
        self.pasta, _, chao = pastas.partition(",")
        self.nome = self.nome or self.pasta
        self.programas = {p: os.path.join(self.pasta, p) for p in ("velarim", "revelim")}
        self.programas["floor"] = os.path.join(chao or self.pasta, "bench", "copia")
        self.vazio = os.path.join(chao or self.pasta, "bench", "vazio")
        for caminho in [*self.programas.values(), self.vazio]:
            if not os.access(caminho, os.X_OK):
                sys.exit(f"{caminho}: not built (the floor needs a build with the benchmarks: "
                         "NAME=FOLDER,FOLDER_WITH_THEM)")

    def construir_consumidor(self, pasta):
        """instalacao/consumidor, built as its own project against this build's installed library."""
        with open(os.path.join(self.pasta, "CMakeCache.txt")) as f:
            cache = dict(re.findall(r"^(\w+):\w+=(.*)$", f.read(), re.M))
        prefixo = tempfile.mkdtemp(prefix="prefixo-", dir=pasta)
        subprocess.run(["cmake", "--install", self.pasta, "--prefix", prefixo,
                        "--component", "desenvolvimento"], check=True, capture_output=True)
        fonte = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "instalacao",
                             "consumidor")
        construcao = os.path.join(prefixo, "consumidor")
        subprocess.run(["cmake", "-S", fonte, "-B", construcao, "-G", cache["CMAKE_GENERATOR"],
                        "-DCMAKE_BUILD_TYPE=Release",
                        "-DCMAKE_CXX_COMPILER=" + cache["CMAKE_CXX_COMPILER"],
                        "-DCMAKE_PREFIX_PATH=" + prefixo], check=True, capture_output=True)
        subprocess.run(["cmake", "--build", construcao], check=True, capture_output=True)
        self.programas["outside"] = os.path.join(construcao, "consumidor")


def tr(chave):
    """tr's words for the rotation of the key."""
    k = chave % 26
    return ["tr", "a-z", LETRAS[k:] + LETRAS[:k]]


def verificar(construcoes, entrada, pasta):
    esperado, volta = os.path.join(pasta, "esperado"), os.path.join(pasta, "volta")
    saida = os.path.join(pasta, "verificar")
    for chave, certo in ((CHAVE, esperado), (-CHAVE, volta)):
        with open(entrada, "rb") as fin, open(certo, "wb") as fout:
            subprocess.run(tr(chave), stdin=fin, stdout=fout, check=True)
    for c in construcoes:
        for programa, certo in (("velarim", esperado), ("revelim", volta), ("floor", entrada),
                                ("outside", esperado)):
            subprocess.run([c.programas[programa], entrada, str(CHAVE), saida], check=True)
            if Path(saida).read_bytes() != Path(certo).read_bytes():
                sys.exit(f"{c.nome}: {programa} differs from what it should give on {entrada}")


def instrucoes(argv, entrada=None, saida=None):
    """Instructions callgrind counts for a whole process, from the dynamic loader's first on;
    standard input and output from and to the files given."""
    with open(entrada or os.devnull, "rb") as fin, open(saida or os.devnull, "wb") as fout:
        r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                           stdin=fin, stdout=fout, stderr=subprocess.PIPE, check=True, text=True)
    for linha in r.stderr.splitlines():
        if "Collected :" in linha:
            return int(linha.split(":")[-1])
    sys.exit(f"callgrind counted nothing for {argv[0]}")


def cronometrar(comandos, saida, rondas, vezes=1, sobrescrever=False):
    """Median wall seconds of a run of each (name, argv, stdin file or None), over rondas rounds
    of vezes runs each, in an order that turns each round, so that no command always follows
    the same one. A command that reads standard input writes standard output to the file saida,
    as a shell's > would; one that names its files gets none. Before each run saida is removed,
    so that each command writes a new file, unless asked to overwrite the last command's output
    (which every command then pays alike)."""
    tempos = {}
    for ronda in range(rondas):
        vez = ronda % len(comandos)
        for nome, argv, entrada in comandos[vez:] + comandos[:vez]:
            for _ in range(vezes):
                if not sobrescrever and os.path.exists(saida):
                    os.remove(saida)
                inicio = time.perf_counter()
                if entrada:
                    with open(entrada, "rb") as fin, open(saida, "wb") as fout:
                        subprocess.run(argv, stdin=fin, stdout=fout, check=True)
                else:
                    subprocess.run(argv, stdin=subprocess.DEVNULL, check=True)
                tempos.setdefault(nome, []).append(time.perf_counter() - inicio)
    return {nome: statistics.median(t) for nome, t in tempos.items()}


def do_sistema(entrada):
    """tr with the key's rotation, and cat, reading entrada."""
    return [("tr", tr(CHAVE), entrada), ("cat", ["cat"], entrada)]


def arranque_pequeno(construcoes, pasta, rondas):
    """The small-file table: instructions a run and runs a second."""
    carta, saida = os.path.join(pasta, "carta"), os.path.join(pasta, "carta-saida")
    with open(carta, "wb") as f:
        f.write(b"abc xyz ABC\n")  # 12 bytes
    comandos = do_sistema(carta)
    contas = {nome: instrucoes(argv, entrada, saida) for nome, argv, entrada in comandos}
    for c in construcoes:
        argvs = {"empty": [c.vazio]}
        for programa in ("velarim", "revelim"):
            argvs[programa] = [c.programas[programa], carta, str(CHAVE), saida]
        for programa, argv in argvs.items():
            contas[(c.nome, programa)] = instrucoes(argv)
            comandos.append(((c.nome, programa), argv, None))
    segundos = cronometrar(comandos, saida, rondas, 200, sobrescrever=True)
    return contas, {nome: 1 / t for nome, t in segundos.items()}


def por_byte(executavel, texto, vazio, chave, pasta):
    """Instructions a byte of the text, what an empty input costs taken off."""
    # A copy without debugging information: valgrind 3.19 cannot read clang 14's DWARF 5.
    copia = os.path.join(pasta, "sem-depuracao")
    subprocess.run(["objcopy", "--strip-debug", executavel, copia], check=True)
    tamanho = os.path.getsize(texto)
    saida = os.path.join(pasta, "callgrind-saida")
    return (instrucoes([copia, texto, str(chave), saida]) -
            instrucoes([copia, vazio, str(chave), saida])) / tamanho


def pico_residente(programa, entrada, saida):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", programa, entrada, str(CHAVE), saida],
                       check=True, capture_output=True, text=True)
    return int(r.stderr.strip().splitlines()[-1])


def varrer(construcoes, pasta, maximo, rondas):
    """Median wall seconds of each command on text files of 4 bytes to maximo, in powers of 4:
    {size: {name: seconds}}, each command writing a new output."""
    tempos, tamanho = {}, 4
    saida = os.path.join(pasta, "varrer-saida")
    while tamanho <= maximo:
        entrada = os.path.join(pasta, "varrer")
        fazer_texto(entrada, tamanho)
        comandos = do_sistema(entrada)
        for c in construcoes:
            for programa in ("velarim", "revelim", "floor"):
                comandos.append(((c.nome, programa), [c.programas[programa], entrada, str(CHAVE),
                                                      saida], None))
        # A small file's run is a few milliseconds: many make a round.
        vezes = max(1, min(50, (16 * MIB) // (tamanho * 64)))
        tempos[tamanho] = cronometrar(comandos, saida, rondas, vezes)
        tamanho *= 4
    return tempos


def rotulo(nome):
    return nome if isinstance(nome, str) else f"{nome[1]} ({nome[0]})"


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--construcao", action="append", metavar="[NAME=]FOLDER",
                            help="a build folder to measure, more than once to compare "
                                 "(default: build/release)")
    argumentos.add_argument("--mib", type=int, default=64, help="size of each timed file in MiB")
    argumentos.add_argument("--rondas", type=int, default=7, help="timed rounds")
    argumentos.add_argument("--pasta", default=None,
                            help="folder for the files (default: the first build folder)")
    argumentos.add_argument("--varrer", type=float, metavar="MIB", default=0,
                            help="also time files of 4 bytes up to MIB MiB, in powers of 4")
    a = argumentos.parse_args()
    construcoes = [Construcao(c) for c in a.construcao or ["build/release"]]

    pasta = tempfile.mkdtemp(prefix="trocalhas-bench-",
                             dir=os.path.abspath(a.pasta or construcoes[0].pasta))
    # df names the filesystem from the mount table; in a chroot that cannot see its mount, stat
    # names its kind (ext2/ext3 for ext4 too).
    sistema = subprocess.run(["df", "--output=fstype", pasta], check=True, capture_output=True,
                             text=True).stdout.split()[-1]
    if sistema == "-":
        sistema = subprocess.run(["stat", "-f", "-c", "%T", pasta], check=True,
                                 capture_output=True, text=True).stdout.strip()
    try:
        tamanho = a.mib * MIB
        ficheiros = {"text": os.path.join(pasta, "texto"), "random": os.path.join(pasta, "aleatorio")}
        fazer_texto(ficheiros["text"], tamanho)
        fazer_aleatorio(ficheiros["random"], tamanho)
        for c in construcoes:
            c.construir_consumidor(pasta)
        for entrada in ficheiros.values():
            verificar(construcoes, entrada, pasta)

        contado, vazio = os.path.join(pasta, "texto-4"), os.path.join(pasta, "vazio")
        fazer_texto(contado, 4 * MIB)
        escrever_repetido(vazio, b"", 0)
        acima = {}
        for c in construcoes:
            chao = por_byte(c.programas["floor"], contado, vazio, CHAVE, pasta)
            acima[c.nome] = {"floor": chao}
            for programa in ("velarim", "revelim", "outside"):
                n = [por_byte(c.programas[programa], contado, vazio, k, pasta) - chao for k in CHAVES]
                acima[c.nome][programa] = (f"+{min(n):.1f}" if f"{min(n):.1f}" == f"{max(n):.1f}"
                                           else f"+{min(n):.1f} to +{max(n):.1f}")

        saida = os.path.join(pasta, "saida")
        tempos = {}
        modos = {"new": False, "existing": True}
        for tipo, entrada in ficheiros.items():
            comandos = do_sistema(entrada)
            for c in construcoes:
                for programa, caminho in c.programas.items():
                    comandos.append(((c.nome, programa), [caminho, entrada, str(CHAVE), saida], None))
            for modo, sobrescrever in modos.items():
                tempos[(tipo, modo)] = cronometrar(comandos, saida, a.rondas,
                                                   sobrescrever=sobrescrever)

        pequeno = os.path.join(pasta, "pequeno")
        escrever_repetido(pequeno, Path(ficheiros["text"]).read_bytes()[:MIB], MIB)
        residente = {c.nome: [pico_residente(c.programas[p], f, saida)
                              for p in ("velarim", "revelim") for f in (pequeno, ficheiros["text"])]
                     for c in construcoes}

        print(f"Files on {sistema}. Instructions a byte over the floor: callgrind, 4 MiB of text, "
              f"an empty input's count taken off, keys {', '.join(map(str, CHAVES))} (one figure "
              f"when all agree). Peak RSS: velarim and revelim, 1 MiB and {a.mib} MiB.\n")
        print("| build | floor instr/byte | velarim | revelim | outside program (velarim) "
              f"| peak RSS KiB, 1 / {a.mib} MiB |")
        print("|---|---|---|---|---|---|")
        for c in construcoes:
            n = acima[c.nome]
            v1, vn, r1, rn = residente[c.nome]
            celulas = [f"{n['floor']:.1f}", n["velarim"], n["revelim"], n["outside"],
                       f"{v1} / {vn}, {r1} / {rn}"]
            print(f"| {c.nome} | " + " | ".join(celulas) + " |")

        tr_s = ", ".join(f"{tipo} {modo} {tempos[(tipo, modo)]['tr']:.3f} s"
                         for tipo in ficheiros for modo in modos)
        print(f"\nA {a.mib} MiB file on {sistema}, key {CHAVE}, median of {a.rondas} rounds: wall "
              f"time over tr's, and for velarim and revelim over the floor's after the slash; a "
              f"new output (removed before each run) and an existing one (the last run's, written "
              f"again). tr: {tr_s}.\n")
        print("| build | output | velarim, text | revelim, text | floor, text | cat, text "
              "| velarim, random | revelim, random | floor, random | cat, random |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for c in construcoes:
            for modo in modos:
                celulas = []
                for tipo in ficheiros:
                    m = tempos[(tipo, modo)]
                    chao = m[(c.nome, "floor")]
                    celulas += [f"{m[(c.nome, p)] / m['tr']:.2f} / {m[(c.nome, p)] / chao:.2f}"
                                for p in ("velarim", "revelim")]
                    celulas += [f"{chao / m['tr']:.2f}", f"{m['cat'] / m['tr']:.2f}"]
                print(f"| {c.nome} | {modo} | " + " | ".join(celulas) + " |")

        contas, segundo = arranque_pequeno(construcoes, pasta, a.rondas)
        print(f"\nA run on a 12-byte file: callgrind's count of the whole process, dynamic loader "
              f"included, and runs a second (median of {a.rondas} rounds of 200 runs, started "
              f"from Python); tr: {contas['tr']:,} instructions, {segundo['tr']:.0f} runs a "
              f"second; cat: {contas['cat']:,}, {segundo['cat']:.0f}.\n")
        print("| build | empty program, instructions | velarim, instructions (x empty, x tr) "
              "| revelim, instructions (x empty, x tr) | runs a second: empty, velarim, revelim |")
        print("|---|---|---|---|---|")
        for c in construcoes:
            vazio = contas[(c.nome, "empty")]
            celulas = [f"{vazio:,}"]
            for programa in ("velarim", "revelim"):
                n = contas[(c.nome, programa)]
                celulas.append(f"{n:,} ({n / vazio:.2f}, {n / contas['tr']:.2f})")
            celulas.append(", ".join(f"{segundo[(c.nome, p)]:.0f}"
                                     for p in ("empty", "velarim", "revelim")))
            print(f"| {c.nome} | " + " | ".join(celulas) + " |")

        if a.varrer:
            varrido = varrer(construcoes, pasta, int(a.varrer * MIB), a.rondas)
            nomes = list(varrido[4])
            print(f"\nMedian wall seconds of a run against the size of a text file on {sistema}, "
                  f"key {CHAVE}, each run writing a new output ({a.rondas} rounds):\n")
            print("| bytes | " + " | ".join(rotulo(n) for n in nomes) + " |")
            print("|---" * (len(nomes) + 1) + "|")
            for tamanho, m in varrido.items():
                print(f"| {tamanho:,} | " + " | ".join(f"{m[n]:.4g}" for n in nomes) + " |")
    finally:
        shutil.rmtree(pasta)


if __name__ == "__main__":
    main()
