#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-program speed of velarim and revelim from one or more build folders, beside tr.

Makes a text file and a random binary file, checks that every build's programs give what tr
gives with the same rotation, counts with callgrind the instructions a byte of each program
over the floor (bench/copia of the same build: the same stream loop without the cipher),
then times every command over several rounds, in an order that turns each round, and prints
median wall times with their ratios to the floor and to tr, and the peak resident size of
each program for a 1 MiB file and a file of the full size.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
CHAVE = 3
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


def conteudo(caminho):
    with open(caminho, "rb") as f:
        return f.read()


class Construcao:
    """One build folder: its two programs and its floor."""

    def __init__(self, texto):
        self.nome, _, self.pasta = texto.rpartition("=")
        self.nome = self.nome or self.pasta
        self.programas = {p: os.path.join(self.pasta, p) for p in ("velarim", "revelim")}
        self.programas["floor"] = os.path.join(self.pasta, "bench", "copia")
        for caminho in self.programas.values():
            if not os.access(caminho, os.X_OK):
                sys.exit(f"{caminho}: not built (the floor needs the build's benchmarks)")


def tr(chave, entrada, saida):
    k = chave % 26
    with open(entrada, "rb") as fin, open(saida, "wb") as fout:
        subprocess.run(["tr", "a-z", LETRAS[k:] + LETRAS[:k]], stdin=fin, stdout=fout, check=True)


def verificar(construcoes, entrada, pasta):
    esperado, volta = os.path.join(pasta, "esperado"), os.path.join(pasta, "volta")
    saida = os.path.join(pasta, "verificar")
    tr(CHAVE, entrada, esperado)
    tr(-CHAVE, entrada, volta)
    for c in construcoes:
        for programa, certo in (("velarim", esperado), ("revelim", volta), ("floor", entrada)):
            subprocess.run([c.programas[programa], entrada, str(CHAVE), saida], check=True)
            if conteudo(saida) != conteudo(certo):
                sys.exit(f"{c.nome}: {programa} differs from what it should give on {entrada}")


def instrucoes(executavel, entrada, chave, pasta):
    """Instructions callgrind counts for one run."""
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", executavel,
                        entrada, str(chave), os.path.join(pasta, "callgrind-saida")],
                       check=True, capture_output=True, text=True)
    for linha in r.stderr.splitlines():
        if "Collected :" in linha:
            return int(linha.split(":")[-1])
    sys.exit(f"callgrind counted nothing for {executavel}")


def por_byte(executavel, texto, vazio, chave, pasta):
    """Instructions a byte of the text, what an empty input costs taken off."""
    # A copy without debugging information: valgrind 3.19 cannot read clang 14's DWARF 5.
    copia = os.path.join(pasta, "sem-depuracao")
    subprocess.run(["objcopy", "--strip-debug", executavel, copia], check=True)
    tamanho = os.path.getsize(texto)
    return (instrucoes(copia, texto, chave, pasta) - instrucoes(copia, vazio, chave, pasta)) / tamanho


def medir(comandos, entrada, pasta, rondas, sobrescrever):
    """Median wall seconds of each command, by name."""
    saida = os.path.join(pasta, "saida")
    tempos = {}
    for ronda in range(rondas):
        # The order turns each round, so that no command always follows the same one.
        vez = ronda % len(comandos)
        for nome, correr in comandos[vez:] + comandos[:vez]:
            # Each command writes a new file, unless asked to empty the last command's output
            # as it starts (which every command then pays alike).
            if not sobrescrever and os.path.exists(saida):
                os.remove(saida)
            inicio = time.perf_counter()
            correr(entrada, saida)
            tempos.setdefault(nome, []).append(time.perf_counter() - inicio)
    return {nome: statistics.median(t) for nome, t in tempos.items()}


def pico_residente(programa, entrada, saida):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", programa, entrada, str(CHAVE), saida],
                       check=True, capture_output=True, text=True)
    return int(r.stderr.strip().splitlines()[-1])


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--construcao", action="append", metavar="[NAME=]FOLDER",
                            help="a build folder to measure, more than once to compare "
                                 "(default: build/release)")
    argumentos.add_argument("--mib", type=int, default=64, help="size of each timed file in MiB")
    argumentos.add_argument("--rondas", type=int, default=7, help="timed rounds")
    argumentos.add_argument("--pasta", default=None, help="folder for the files (default: a new one in /tmp)")
    argumentos.add_argument("--sobrescrever", action="store_true",
                            help="each command overwrites the output the last one wrote")
    a = argumentos.parse_args()
    construcoes = [Construcao(c) for c in a.construcao or ["build/release"]]

    pasta = tempfile.mkdtemp(prefix="trocalhas-bench-", dir=a.pasta)
    try:
        tamanho = a.mib * MIB
        ficheiros = {"text": os.path.join(pasta, "texto"), "random": os.path.join(pasta, "aleatorio")}
        fazer_texto(ficheiros["text"], tamanho)
        fazer_aleatorio(ficheiros["random"], tamanho)
        for entrada in ficheiros.values():
            verificar(construcoes, entrada, pasta)

        contado, vazio = os.path.join(pasta, "texto-4"), os.path.join(pasta, "vazio")
        fazer_texto(contado, 4 * MIB)
        escrever_repetido(vazio, b"", 0)
        print("Instructions a byte (callgrind, 4 MiB of text, an empty input's count taken off)\n")
        print("| build | floor | velarim 3 | velarim -3 | revelim 3 | revelim -3 |")
        print("|---|---|---|---|---|---|")
        for c in construcoes:
            chao = por_byte(c.programas["floor"], contado, vazio, CHAVE, pasta)
            celulas = [f"{chao:.1f}"]
            for programa in ("velarim", "revelim"):
                for chave in (CHAVE, -CHAVE):
                    n = por_byte(c.programas[programa], contado, vazio, chave, pasta)
                    celulas.append(f"{n:.1f} (+{n - chao:.1f})")
            print(f"| {c.nome} | " + " | ".join(celulas) + " |")

        comandos = [("tr", lambda e, s: tr(CHAVE, e, s))]
        for c in construcoes:
            for programa, caminho in c.programas.items():
                comandos.append(((c.nome, programa),
                                 lambda e, s, caminho=caminho: subprocess.run(
                                     [caminho, e, str(CHAVE), s], check=True)))
        modo = "each overwriting the last output" if a.sobrescrever else "each writing a new file"
        print(f"\nWall time: {a.mib} MiB files, key {CHAVE}, median of {a.rondas} rounds, {modo}\n")
        print("| file | build | velarim s | revelim s | floor s | velarim / floor | revelim / floor "
              "| velarim / tr | revelim / tr |")
        print("|---|---|---|---|---|---|---|---|---|")
        for tipo, entrada in ficheiros.items():
            m = medir(comandos, entrada, pasta, a.rondas, a.sobrescrever)
            for c in construcoes:
                v, r, f = (m[(c.nome, p)] for p in ("velarim", "revelim", "floor"))
                print(f"| {tipo} | {c.nome} | {v:.4f} | {r:.4f} | {f:.4f} | {v / f:.2f} | {r / f:.2f} "
                      f"| {v / m['tr']:.2f} | {r / m['tr']:.2f} |")
            print(f"| {tipo} | tr | | | | | | {m['tr']:.4f} s | |")

        pequeno = os.path.join(pasta, "pequeno")
        escrever_repetido(pequeno, conteudo(ficheiros["text"])[:MIB], MIB)
        print(f"\n| build | program | peak RSS KiB, 1 MiB | peak RSS KiB, {a.mib} MiB |")
        print("|---|---|---|---|")
        for c in construcoes:
            for programa in ("velarim", "revelim"):
                um = pico_residente(c.programas[programa], pequeno, os.path.join(pasta, "saida"))
                todo = pico_residente(c.programas[programa], ficheiros["text"], os.path.join(pasta, "saida"))
                print(f"| {c.nome} | {programa} | {um} | {todo} |")
    finally:
        shutil.rmtree(pasta)


if __name__ == "__main__":
    main()
