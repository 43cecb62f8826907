#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-program speed of velarim and revelim from one or more build folders, beside tr.

Makes a text file and a random binary file; builds, for each build folder, a program of
someone else's (instalacao/consumidor) against that build's installed library with its compiler;
checks that every program gives what tr gives with the same rotation; counts with callgrind the
instructions a byte of each program over the floor (bench/copia of the same build: the same
stream loop without the cipher) for the keys 3, -3 and the 32-bit ends; has hyperfine time
every command, each writing a new output and then an existing one; and prints one row a build:
instructions over the floor and the peak resident size for a 1 MiB file and a file of the full
size; then, for a new and for an existing output, median wall time over tr's and over the
floor's. Then a run on a small file, where a run's cost is its start: callgrind's count of the
whole process (the dynamic loader included) and runs a second, for each build's programs and
its empty program (bench/vazio, built the same way), and for tr and cat. With --varrer, how the
time grows with the size: files of 4 bytes to the size given, in powers of 4. The files are
in the first build folder, on its filesystem, unless --pasta names another place (a tmpfs).
"""
import argparse
import json
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile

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


def conteudo(caminho):
    with open(caminho, "rb") as f:
        return f.read()


class Construcao:
    """One build folder: its two programs, its floor, and a program of someone else's."""

    def __init__(self, texto):
        self.nome, _, self.pasta = texto.rpartition("=")
        self.nome = self.nome or self.pasta
        self.programas = {p: os.path.join(self.pasta, p) for p in ("velarim", "revelim")}
        self.programas["floor"] = os.path.join(self.pasta, "bench", "copia")
        self.vazio = os.path.join(self.pasta, "bench", "vazio")
        for caminho in [*self.programas.values(), self.vazio]:
            if not os.access(caminho, os.X_OK):
                sys.exit(f"{caminho}: not built (configure with -DTROCALHAS_BENCH=ON)")

    def construir_consumidor(self, pasta):
        """instalacao/consumidor, built as its own project against this build's installed library."""
        cache = {}
        with open(os.path.join(self.pasta, "CMakeCache.txt")) as f:
            for linha in f:
                nome, igual, valor = linha.rstrip("\n").partition("=")
                if igual and not linha.startswith(("#", "//")):
                    cache[nome.split(":")[0]] = valor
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


def comando(programa, entrada, saida):
    """A program's shell command on entrada, writing saida."""
    return shlex.join([programa, entrada, str(CHAVE), saida])


def do_sistema(entrada, saida):
    """tr with the key's rotation, and cat, as a shell runs them, reading entrada."""
    redirecao = f" < {shlex.quote(entrada)} > {shlex.quote(saida)}"
    return [("tr", shlex.join(tr(CHAVE)) + redirecao), ("cat", "cat" + redirecao)]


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
            if conteudo(saida) != conteudo(certo):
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


def cronometrar(comandos, vezes, saida=None):
    """Median wall seconds of a run of each (name, shell command), as hyperfine times them,
    vezes runs each after one to warm up. With saida, it is removed before each run, so that
    each command writes a new file; without, each writes over the last run's output."""
    with tempfile.NamedTemporaryFile(suffix=".json") as resultados:
        argv = ["hyperfine", "--style", "none", "--warmup", "1", "--runs", str(vezes),
                "--export-json", resultados.name]
        if saida:
            argv += ["--prepare", "rm -f " + shlex.quote(saida)]
        # Its warning that a run under 5 ms is hard to tell from the shell's own start is left
        # out: a small file's run is that short, and is read as such.
        r = subprocess.run(argv + [c for _, c in comandos], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            sys.exit(r.stderr)
        medidos = json.load(resultados)["results"]
    return {nome: r["median"] for (nome, _), r in zip(comandos, medidos)}


def arranque_pequeno(construcoes, pasta, rondas):
    """The small-file table: instructions a run and runs a second."""
    carta, saida = os.path.join(pasta, "carta"), os.path.join(pasta, "carta-saida")
    with open(carta, "wb") as f:
        f.write(b"abc xyz ABC\n")  # 12 bytes
    contas = {"tr": instrucoes(tr(CHAVE), carta, saida), "cat": instrucoes(["cat"], carta, saida)}
    comandos = do_sistema(carta, saida)
    for c in construcoes:
        contas[(c.nome, "empty")] = instrucoes([c.vazio])
        comandos.append(((c.nome, "empty"), shlex.quote(c.vazio)))
        for programa in ("velarim", "revelim"):
            contas[(c.nome, programa)] = instrucoes([c.programas[programa], carta, str(CHAVE), saida])
            comandos.append(((c.nome, programa), comando(c.programas[programa], carta, saida)))
    segundos = cronometrar(comandos, 30 * rondas)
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
    entrada, saida = os.path.join(pasta, "varrer"), os.path.join(pasta, "varrer-saida")
    while tamanho <= maximo:
        fazer_texto(entrada, tamanho)
        comandos = do_sistema(entrada, saida)
        for c in construcoes:
            for programa in ("velarim", "revelim", "floor"):
                comandos.append(((c.nome, programa), comando(c.programas[programa], entrada, saida)))
        # A small file's run is a few milliseconds: many make a median.
        tempos[tamanho] = cronometrar(comandos, rondas * max(1, min(30, (16 * MIB) // (tamanho * 64))),
                                      saida)
        tamanho *= 4
    return tempos


def rotulo(nome):
    return nome if isinstance(nome, str) else f"{nome[1]} ({nome[0]})"


def tabela(cabecalho, linhas):
    print("| " + " | ".join(cabecalho) + " |\n" + "|---" * len(cabecalho) + "|")
    for linha in linhas:
        print("| " + " | ".join(linha) + " |")


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("--construcao", action="append", metavar="[NAME=]FOLDER",
                            help="a build folder to measure, more than once to compare "
                                 "(default: build/release)")
    argumentos.add_argument("--mib", type=int, default=64, help="size of each timed file in MiB")
    argumentos.add_argument("--rondas", type=int, default=7, help="timed runs of each command")
    argumentos.add_argument("--pasta", default=None,
                            help="folder for the files (default: the first build folder)")
    argumentos.add_argument("--varrer", type=float, metavar="MIB", default=0,
                            help="also time files of 4 bytes up to MIB MiB, in powers of 4")
    a = argumentos.parse_args()
    construcoes = [Construcao(c) for c in a.construcao or ["build/release"]]

    pasta = tempfile.mkdtemp(prefix="trocalhas-bench-",
                             dir=os.path.abspath(a.pasta or construcoes[0].pasta))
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
            acima[c.nome] = {"floor": f"{chao:.1f}"}
            for programa in ("velarim", "revelim", "outside"):
                n = {f"+{por_byte(c.programas[programa], contado, vazio, k, pasta) - chao:.1f}"
                     for k in CHAVES}
                acima[c.nome][programa] = " to ".join(sorted(n))

        saida = os.path.join(pasta, "saida")
        tempos = {}
        modos = {"new": saida, "existing": None}
        for tipo, entrada in ficheiros.items():
            comandos = do_sistema(entrada, saida)
            for c in construcoes:
                for programa, caminho in c.programas.items():
                    comandos.append(((c.nome, programa), comando(caminho, entrada, saida)))
            for modo, removida in modos.items():
                tempos[(tipo, modo)] = cronometrar(comandos, a.rondas, removida)

        pequeno = os.path.join(pasta, "pequeno")
        escrever_repetido(pequeno, conteudo(ficheiros["text"])[:MIB], MIB)
        residente = {c.nome: [pico_residente(c.programas[p], f, saida)
                              for p in ("velarim", "revelim") for f in (pequeno, ficheiros["text"])]
                     for c in construcoes}

        print(f"Files on {sistema}. Instructions a byte over the floor: callgrind, 4 MiB of text, "
              f"an empty input's count taken off, keys {', '.join(map(str, CHAVES))} (one figure "
              f"when all agree). Peak RSS: velarim and revelim, 1 MiB and {a.mib} MiB.\n")
        tabela(["build", "floor instr/byte", "velarim", "revelim", "outside program (velarim)",
                f"peak RSS KiB, 1 / {a.mib} MiB"],
               [[c.nome] + [acima[c.nome][p] for p in ("floor", "velarim", "revelim", "outside")]
                + ["{} / {}, {} / {}".format(*residente[c.nome])] for c in construcoes])

        tr_s = ", ".join(f"{tipo} {modo} {tempos[(tipo, modo)]['tr']:.3f} s"
                         for tipo in ficheiros for modo in modos)
        print(f"\nA {a.mib} MiB file on {sistema}, key {CHAVE}, hyperfine's median of {a.rondas} "
              f"runs: wall time over tr's, and for velarim and revelim over the floor's after the "
              f"slash; a new output (removed before each run) and an existing one (the last run's, "
              f"written again). tr: {tr_s}.\n")
        linhas = []
        for c in construcoes:
            for modo in modos:
                celulas = [c.nome, modo]
                for tipo in ficheiros:
                    m = tempos[(tipo, modo)]
                    chao = m[(c.nome, "floor")]
                    celulas += [f"{m[(c.nome, p)] / m['tr']:.2f} / {m[(c.nome, p)] / chao:.2f}"
                                for p in ("velarim", "revelim")]
                    celulas += [f"{chao / m['tr']:.2f}", f"{m['cat'] / m['tr']:.2f}"]
                linhas.append(celulas)
        tabela(["build", "output"] + [f"{p}, {tipo}" for tipo in ficheiros
                                      for p in ("velarim", "revelim", "floor", "cat")], linhas)

        contas, segundo = arranque_pequeno(construcoes, pasta, a.rondas)
        print(f"\nA run on a 12-byte file: callgrind's count of the whole process, dynamic loader "
              f"included, and runs a second (hyperfine's median of {30 * a.rondas} runs); tr: "
              f"{contas['tr']:,} instructions, {segundo['tr']:.0f} runs a second; cat: "
              f"{contas['cat']:,}, {segundo['cat']:.0f}.\n")
        linhas = []
        for c in construcoes:
            vazio = contas[(c.nome, "empty")]
            celulas = [c.nome, f"{vazio:,}"]
            for programa in ("velarim", "revelim"):
                n = contas[(c.nome, programa)]
                celulas.append(f"{n:,} ({n / vazio:.2f}, {n / contas['tr']:.2f})")
            celulas.append(", ".join(f"{segundo[(c.nome, p)]:.0f}"
                                     for p in ("empty", "velarim", "revelim")))
            linhas.append(celulas)
        tabela(["build", "empty program, instructions", "velarim, instructions (x empty, x tr)",
                "revelim, instructions (x empty, x tr)", "runs a second: empty, velarim, revelim"],
               linhas)

        if a.varrer:
            varrido = varrer(construcoes, pasta, int(a.varrer * MIB), a.rondas)
            nomes = list(varrido[4])
            print(f"\nMedian wall seconds of a run against the size of a text file on {sistema}, "
                  f"key {CHAVE}, each run writing a new output:\n")
            tabela(["bytes"] + [rotulo(n) for n in nomes],
                   [[f"{t:,}"] + [f"{m[n]:.4g}" for n in nomes] for t, m in varrido.items()])
    finally:
        shutil.rmtree(pasta)


if __name__ == "__main__":
    main()
