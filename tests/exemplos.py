#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the examples of README.md, of the other Markdown pages named and of the manual page as
a reader who copies them in order would, in one bash session, and compares what each command
prints with what the page shows.

Markdown: in every ```console block, a line that starts with "$ " is a command and the lines up
to the next command are what it prints (standard output and standard error, as a terminal
shows them); a ```cpp or ```cmake block is saved under the name (`NAME.cpp`,
`CMakeLists.txt`) that the line before it gives.
Manual page: the commands and output of its EXAMPLES section (EXEMPLOS in Portuguese), as man
shows it.

Usage: exemplos.py README.md [PAGE.md...] [MANUAL_PAGE...]; the programs and pkg-config come from
the PATH and PKG_CONFIG_PATH given. The session starts in a new folder. Fails when README or the
manual page has no example, or any output differs.
exemplos.py --sh PAGE.md...: the pages' ```sh blocks, in order, each followed by a NUL byte.
"""
import os
import re
import subprocess
import sys
import tempfile

PROMPT = "$ "


def blocos(texto):
    """(language, lines, the last line with text before it) of each fenced block of a page."""
    linhas, i = texto.splitlines(), 0
    while i < len(linhas):
        abertura = re.fullmatch(r"```(\w+)", linhas[i])
        if not abertura:
            i += 1
            continue
        fim = linhas.index("```", i + 1)
        antes = [linha for linha in linhas[:i] if linha.strip()]
        yield abertura.group(1), linhas[i + 1:fim], antes[-1] if antes else ""
        i = fim + 1


def passos_do_readme(texto):
    """The page's examples, in order, as correr takes them."""
    passos = []
    for lingua, corpo, antes in blocos(texto):
        if lingua == "console":
            passos += separar(corpo)
        elif lingua in ("cpp", "cmake"):
            nome = re.findall(r"`([\w.-]+\.(?:cpp|txt))`", antes)
            if not nome:
                sys.exit(f"the line before a {lingua} block names no file: {antes!r}")
            passos.append((nome[-1], "\n".join(corpo) + "\n"))
    return passos


def linhas_do_manual(caminho):
    """The examples' section of the manual page as man shows it, without its indentation."""
    ambiente = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", MANWIDTH="200")
    pagina = subprocess.run(["man", "-l", caminho], env=ambiente, check=True,
                            capture_output=True, text=True).stdout.splitlines()
    titulos = [i for i, linha in enumerate(pagina) if linha in ("EXAMPLES", "EXEMPLOS")]
    if not titulos:
        sys.exit(f"{caminho}: no EXAMPLES or EXEMPLOS section")
    inicio = titulos[0] + 1
    fim = next(i for i in range(inicio, len(pagina)) if re.match(r"\S", pagina[i]))
    seccao = pagina[inicio:fim]
    comandos = [linha for linha in seccao if linha.lstrip().startswith(PROMPT)]
    if not comandos:
        sys.exit(f"{caminho}: no command in its examples")
    margem = len(comandos[0]) - len(comandos[0].lstrip())
    dentro = [linha[margem:] for linha in seccao
              if len(linha) > margem and not linha[:margem].strip()]
    return dentro[dentro.index(comandos[0].lstrip()):]


def separar(linhas):
    """(command, lines it prints) for each command of a console block."""
    exemplos = []
    for linha in linhas:
        if linha.startswith(PROMPT):
            exemplos.append((linha[len(PROMPT):], []))
        elif exemplos:
            exemplos[-1][1].append(linha)
        elif linha.strip():
            sys.exit(f"output before the first command: {linha!r}")
    return exemplos


def correr(passos):
    """Runs the steps, in order, in one bash session in a new folder: a (name, text) step saves
    a file, a (command, shown) step runs the command. What each command printed."""
    marca = "@@exemplo-feito@@"
    guiao = ["exec 2>&1"]
    comandos = 0
    for primeiro, segundo in passos:
        if isinstance(segundo, str):
            guiao.append(f"cat > '{primeiro}' <<'{marca}'\n{segundo}{marca}")
        else:
            guiao += [primeiro, f"printf '\\n%s\\n' '{marca}'"]
            comandos += 1
    with tempfile.TemporaryDirectory() as pasta:
        sessao = os.path.join(pasta, ".sessao")
        with open(sessao, "w", encoding="utf-8") as f:
            f.write("\n".join(guiao) + "\n")
        saida = subprocess.run(["bash", sessao], cwd=pasta,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               check=False).stdout
    partes = saida.split(f"\n{marca}\n".encode())
    if len(partes) != comandos + 1:
        sys.exit(f"the session ended after {len(partes) - 1} of {comandos} commands:\n"
                 + saida.decode(errors="replace"))
    return [parte.decode("utf-8", errors="replace").splitlines() for parte in partes[:-1]]


def comparar(origem, passos):
    """How many commands printed other than shown, each told."""
    exemplos = [passo for passo in passos if not isinstance(passo[1], str)]
    erros = 0
    for (comando, mostrado), impresso in zip(exemplos, correr(passos)):
        if impresso != mostrado:
            erros += 1
            print(f"{origem}: $ {comando}\n  shown:   {mostrado!r}\n  printed: {impresso!r}")
    return erros, len(exemplos)


def main():
    argumentos = sys.argv[1:]
    if argumentos[:1] == ["--sh"]:
        for pagina in argumentos[1:]:
            with open(pagina, encoding="utf-8") as f:
                for lingua, corpo, _ in blocos(f.read()):
                    if lingua == "sh":
                        sys.stdout.write("\n".join(corpo) + "\n\0")
        return
    paginas = [a for a in argumentos if a.endswith(".md")]
    manuais = [a for a in argumentos if not a.endswith(".md")]
    if not paginas or not paginas[0].endswith("README.md"):
        sys.exit(__doc__)
    # One session for every page, in the order given: README's first command moves it to a
    # folder of its own.
    passos = []
    for pagina in paginas:
        with open(pagina, encoding="utf-8") as f:
            passos += passos_do_readme(f.read())
    if not any(not isinstance(p[1], str) for p in passos):
        sys.exit(f"{paginas[0]}: no example to run")
    erros, total = comparar(" ".join(paginas), passos)
    for manual in manuais:
        exemplos = separar(linhas_do_manual(manual))
        mais_erros, mais = comparar(manual, exemplos)
        erros, total = erros + mais_erros, total + mais
    if erros:
        sys.exit(f"exemplos.py: {erros} of {total} commands print other than their page shows")
    print(f"exemplos.py: {total} commands print what their pages show")


if __name__ == "__main__":
    main()
