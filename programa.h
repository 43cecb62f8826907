// SPDX-License-Identifier: MIT
// The road that velarim and revelim share: arguments, files, the byte loop, messages and
// exit status. Each program gives its own texts and its one-character operation.
#ifndef PROGRAMA_H
#define PROGRAMA_H

#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "trocalhas.h"

struct Textos {
    const char* uso;
    const char* abrir;
    const char* criar;
    const char* ler;
    const char* escrever;
};

// The key as atoi reads it (C-locale blanks, one sign, decimal digits, 0 without any),
// for numbers of any length: within 32 bits the number itself, beyond them a number
// with the same remainder by 26, so that it still acts as the number written.
inline std::int32_t lerChave(const char* texto) {
    while (*texto == ' ' || (*texto >= '\t' && *texto <= '\r')) {
        ++texto;
    }
    const bool negativo = *texto == '-';
    if (*texto == '+' || *texto == '-') {
        ++texto;
    }
    constexpr std::int64_t limite = INT64_C(2147483648);  // magnitude of the smallest key
    std::int64_t valor = 0;
    std::int32_t resto = 0;
    for (; *texto >= '0' && *texto <= '9'; ++texto) {
        const std::int32_t digito = *texto - '0';
        resto = (resto * 10 + digito) % Trocalhas::letras;
        if (valor <= limite) {
            valor = valor * 10 + digito;
        }
    }
    if (valor < limite || (negativo && valor == limite)) {
        return static_cast<std::int32_t>(negativo ? -valor : valor);
    }
    return negativo ? -resto : resto;
}

// A message, flushed at once. Standard output is the only place to report to: a message
// that cannot be written is left to the exit status to tell.
inline int avisar(const char* texto, const char* nome, int estado) {
    static_cast<void>(std::fputs(texto, stdout));
    static_cast<void>(std::fputs(nome, stdout));
    static_cast<void>(std::putchar('\n'));
    static_cast<void>(std::fflush(stdout));
    return estado;
}

// Closes a stream whose state no longer matters to the run's result.
inline void largar(std::FILE* f) { static_cast<void>(std::fclose(f)); }

template <Trocalhas::Operacao operacao>
int executar(int argc, char* argv[], const Textos& textos) {
    // Past a file-size limit the kernel would kill the program with no word; ignored, the
    // write fails with EFBIG and is reported like a full disk.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    if (argc != 4) {
        static_cast<void>(std::fputs(textos.uso, stdout));  // flushed when main returns
        return 1;
    }
    const char* nomeEntrada = argv[1];
    const std::int32_t chave = lerChave(argv[2]);
    const char* nomeSaida = argv[3];

    std::FILE* entrada = std::fopen(nomeEntrada, "r");
    if (entrada == nullptr) {
        return avisar(textos.abrir, nomeEntrada, 2);
    }
    // A folder opens for reading on Linux, but no byte can be read from it.
    struct stat dadosEntrada = {};
    if (fstat(fileno(entrada), &dadosEntrada) != 0 || S_ISDIR(dadosEntrada.st_mode)) {
        largar(entrada);
        return avisar(textos.abrir, nomeEntrada, 2);
    }
    // Opening the output empties it, so it must not be the input under another name.
    struct stat dadosSaida = {};
    if (S_ISREG(dadosEntrada.st_mode) && stat(nomeSaida, &dadosSaida) == 0 &&
        dadosSaida.st_dev == dadosEntrada.st_dev && dadosSaida.st_ino == dadosEntrada.st_ino) {
        largar(entrada);
        return avisar(textos.criar, nomeSaida, 3);
    }
    std::FILE* saida = std::fopen(nomeSaida, "w");
    if (saida == nullptr) {
        largar(entrada);
        return avisar(textos.criar, nomeSaida, 3);
    }

    Trocalhas trocalhas;
    trocalhas.tamanhoAlfabeto = Trocalhas::letras;
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked((trocalhas.*operacao)(c, chave), saida) == EOF) {
            largar(entrada);
            largar(saida);
            return avisar(textos.escrever, nomeSaida, 5);
        }
    }
    const bool falhouLeitura = std::ferror(entrada) != 0;
    largar(entrada);  // nothing of the input can be lost here
    if (falhouLeitura) {
        // What was read before the error stays in the output.
        largar(saida);
        return avisar(textos.ler, nomeEntrada, 4);
    }
    if (std::fclose(saida) != 0) {
        return avisar(textos.escrever, nomeSaida, 5);
    }
    return 0;
}

#endif
