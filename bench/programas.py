#!/usr/bin/env python3
"""Whole-program throughput of velarim and revelim beside tr and two plain copies.

Makes a text file and a random binary file, checks that both programs give what tr gives
with the same rotation, then times every command over several rounds and prints the median
wall time, MB/s and the ratios to tr, and the peak resident size of each program for a
1 MiB file and a file of the full size.
"""
import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
CHAVE = 3

PALAVRAS = ("de a o que e do da em um para com não uma os no se na por mais as dos como mas "
            "foi ao ele das tem à seu sua ou ser quando muito há nos já está eu também só "
            "pelo pela até isso ela entre era depois sem mesmo aos ter seus quem nas me esse "
            "eles estão você tinha foram essa num nem suas meu às minha têm numa pelos elas "
            "havia seja qual será nós tenho lhe deles essas esses pelas este fosse dele "
            "coração ação pão irmã avó café génio órgão último índice cidade tempo").split()


def rotacao(k):
    """The tr sets for moving a..z by k."""
    k %= 26
    letras = "abcdefghijklmnopqrstuvwxyz"
    return "a-z", letras[k:] + letras[:k]


def fazer_texto(caminho, tamanho):
    aleatorio = random.Random(1)
    partes, total = [], 0
    while total < 4 * MIB:
        frase = aleatorio.choices(PALAVRAS, k=aleatorio.randint(4, 14))
        frase[0] = frase[0].capitalize()
        if aleatorio.random() < 0.2:
            frase.insert(aleatorio.randrange(len(frase)), str(aleatorio.randint(0, 99999)))
        linha = " ".join(frase) + aleatorio.choice(".,;!?:") + ("\n" if aleatorio.random() < 0.3 else " ")
        partes.append(linha)
        total += len(linha.encode())
    bloco = "".join(partes).encode()
    escrever_repetido(caminho, bloco, tamanho)


def fazer_aleatorio(caminho, tamanho):
    escrever_repetido(caminho, random.Random(2).randbytes(min(tamanho, 16 * MIB)), tamanho)


def escrever_repetido(caminho, bloco, tamanho):
    with open(caminho, "wb") as f:
        resta = tamanho
        while resta > 0:
            f.write(bloco[:resta])
            resta -= min(resta, len(bloco))


def comandos(bin_dir, entrada, saida):
    de, para = rotacao(CHAVE)
    volta_de, volta_para = rotacao(-CHAVE)
    return {
        "velarim": ([os.path.join(bin_dir, "velarim"), entrada, str(CHAVE), saida], None),
        "revelim": ([os.path.join(bin_dir, "revelim"), entrada, str(CHAVE), saida], None),
        "tr": (["tr", de, para], (entrada, saida)),
        "tr (back)": (["tr", volta_de, volta_para], (entrada, saida)),
        "copy (dd)": (["dd", "if=" + entrada, "of=" + saida, "bs=128K", "status=none"], None),
        "copy (stdio)": ([os.path.join(bin_dir, "bench", "copia"), entrada, str(CHAVE), saida], None),
    }


def correr(comando, redirecao):
    if redirecao is None:
        subprocess.run(comando, check=True)
        return
    with open(redirecao[0], "rb") as fin, open(redirecao[1], "wb") as fout:
        subprocess.run(comando, stdin=fin, stdout=fout, check=True)


def conteudo(caminho):
    with open(caminho, "rb") as f:
        return f.read()


def verificar(bin_dir, entrada, pasta):
    saidas = {}
    for nome, (comando, redirecao) in comandos(bin_dir, entrada, os.path.join(pasta, "verificar")).items():
        correr(comando, redirecao)
        saidas[nome] = conteudo(os.path.join(pasta, "verificar"))
    if saidas["velarim"] != saidas["tr"]:
        sys.exit("velarim differs from tr on " + entrada)
    if saidas["revelim"] != saidas["tr (back)"]:
        sys.exit("revelim differs from tr on " + entrada)
    for copia in ("copy (dd)", "copy (stdio)"):
        if saidas[copia] != conteudo(entrada):
            sys.exit(copia + " differs from " + entrada)


def medir(bin_dir, entrada, pasta, rondas, sobrescrever):
    """Median wall, user and system seconds of each command."""
    saida = os.path.join(pasta, "saida")
    tempos = {}
    # "tr (back)" only checks revelim; revelim is timed against tr.
    lista = [c for c in comandos(bin_dir, entrada, saida).items() if c[0] != "tr (back)"]
    for ronda in range(rondas):
        # The order turns each round, so that no command always follows the same one.
        for nome, (comando, redirecao) in lista[ronda % len(lista):] + lista[:ronda % len(lista)]:
            # Each command writes a new file, unless asked to empty the last command's output
            # as it starts (which every command then pays alike).
            if not sobrescrever and os.path.exists(saida):
                os.remove(saida)
            antes = resource.getrusage(resource.RUSAGE_CHILDREN)
            inicio = time.perf_counter()
            correr(comando, redirecao)
            parede = time.perf_counter() - inicio
            depois = resource.getrusage(resource.RUSAGE_CHILDREN)
            tempos.setdefault(nome, []).append(
                (parede, depois.ru_utime - antes.ru_utime, depois.ru_stime - antes.ru_stime))
    return {nome: tuple(statistics.median(t[i] for t in ts) for i in range(3))
            for nome, ts in tempos.items()}


def pico_residente(programa, entrada, saida):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", programa, entrada, str(CHAVE), saida],
                       check=True, capture_output=True, text=True)
    return int(r.stderr.strip().splitlines()[-1])


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--bin", default="build/release", help="folder of velarim and revelim")
    argumentos.add_argument("--mib", type=int, default=64, help="size of each file in MiB")
    argumentos.add_argument("--rondas", type=int, default=7, help="timed rounds")
    argumentos.add_argument("--pasta", default=None, help="folder for the files (default: a new one in /tmp)")
    argumentos.add_argument("--sobrescrever", action="store_true",
                            help="each command overwrites the output the last one wrote")
    a = argumentos.parse_args()

    pasta = tempfile.mkdtemp(prefix="trocalhas-bench-", dir=a.pasta)
    try:
        tamanho = a.mib * MIB
        ficheiros = {"text": os.path.join(pasta, "texto"), "random": os.path.join(pasta, "aleatorio")}
        fazer_texto(ficheiros["text"], tamanho)
        fazer_aleatorio(ficheiros["random"], tamanho)
        for entrada in ficheiros.values():
            verificar(a.bin, entrada, pasta)

        modo = "each overwriting the last output" if a.sobrescrever else "each writing a new file"
        print(f"{a.mib} MiB files, key {CHAVE}, median of {a.rondas} rounds, {modo}\n")
        print("| file | command | median wall s | MB/s | / tr | user s | system s |")
        print("|---|---|---|---|---|---|---|")
        for tipo, entrada in ficheiros.items():
            medianas = medir(a.bin, entrada, pasta, a.rondas, a.sobrescrever)
            for nome in ("velarim", "revelim", "tr", "copy (dd)", "copy (stdio)"):
                t, u, s = medianas[nome]
                print(f"| {tipo} | {nome} | {t:.4f} | {tamanho / t / 1e6:.0f} | "
                      f"{t / medianas['tr'][0]:.2f} | {u:.3f} | {s:.3f} |")

        pequeno = os.path.join(pasta, "pequeno")
        escrever_repetido(pequeno, conteudo(ficheiros["text"])[:MIB], MIB)
        print(f"\n| program | peak RSS KiB, 1 MiB | peak RSS KiB, {a.mib} MiB |")
        print("|---|---|---|")
        for programa in ("velarim", "revelim"):
            caminho = os.path.join(a.bin, programa)
            um = pico_residente(caminho, pequeno, os.path.join(pasta, "saida"))
            todo = pico_residente(caminho, ficheiros["text"], os.path.join(pasta, "saida"))
            print(f"| {programa} | {um} | {todo} |")
    finally:
        shutil.rmtree(pasta)


if __name__ == "__main__":
    main()
