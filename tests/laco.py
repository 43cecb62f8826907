#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where each program's byte loop lies, from its disassembly (GNU or LLVM objdump -d), and whether it starts
a 64-byte line and ends within it.

The loop is found by what it does: the first call of __uflow, where the input buffer runs dry,
comes right after the loop's closing branch, which jumps back to the loop's head.

Usage: laco.py OBJDUMP PROGRAM...: one line each; fails when a loop is not found or does not lie
in one line from its start.
"""
import re
import subprocess
import sys

LINHA = 64


def instrucoes(objdump, programa):
    """(address, mnemonic, operands) of each instruction, in address order."""
    texto = subprocess.run([objdump, "-d", "--no-show-raw-insn", programa], check=True,
                           capture_output=True, text=True).stdout
    for linha in texto.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\s+(\S+)\s*(.*)", linha)
        if m:
            yield int(m.group(1), 16), m.group(2), m.group(3)


def laco(objdump, programa):
    """(head, end) of the byte loop, or None."""
    lista = list(instrucoes(objdump, programa))
    for i, (_, mnemonica, operandos) in enumerate(lista):
        if mnemonica.startswith("call") and "<__uflow" in operandos:
            for j in range(i - 1, max(i - 4, 0) - 1, -1):
                endereco, salto, alvo = lista[j]
                m = re.match(r"(?:0x)?([0-9a-f]+) <", alvo)
                if salto.startswith("j") and salto != "jmp" and m and int(m.group(1), 16) < endereco:
                    return int(m.group(1), 16), lista[j + 1][0]
            return None
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    falhas = 0
    for programa in sys.argv[2:]:
        encontrado = laco(sys.argv[1], programa)
        if encontrado is None:
            print(f"{programa}: no byte loop found")
            falhas += 1
            continue
        cabeca, fim = encontrado
        certo = cabeca % LINHA == 0 and fim - cabeca <= LINHA
        print(f"{programa}: loop {cabeca:#x} to {fim:#x}, {fim - cabeca} bytes, head {cabeca % LINHA} "
              f"bytes past a 64-byte line: {'one line' if certo else 'NOT in one line from its start'}")
        falhas += not certo
    sys.exit(1 if falhas else 0)


if __name__ == "__main__":
    main()
