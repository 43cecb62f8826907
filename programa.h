// SPDX-License-Identifier: MIT
// The road that velarim and revelim share: arguments, files, the byte loop, messages and
// exit status. Each program gives its own texts and its one-character operation.
#ifndef PROGRAMA_H
#define PROGRAMA_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Standard output is the only place to report to, and a reader of it that has gone must not
// turn a failure into a death by SIGPIPE: from the first message on, a write that cannot reach
// anyone just fails, and the exit status alone tells what happened.
inline void calarSigpipe() { static_cast<void>(std::signal(SIGPIPE, SIG_IGN)); }

// Whether a and b are one regular file. Devices and FIFOs may well be named twice.
inline bool oMesmoFicheiro(const struct stat& a, const struct stat& b) {
    return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the run's two files are, as far as they are open: no file, until then.
struct Abertos {
    struct stat entrada;
    struct stat saida;
};

// A message, flushed at once; none when standard output is the input or the output itself
// (/dev/stdout named, or the shell's redirection onto one of them), where it would land among
// the data: there the exit status alone tells.
inline int avisar(const char* texto, const char* nome, int estado, const Abertos& abertos) {
    struct stat ecra = {};
    if (fstat(STDOUT_FILENO, &ecra) == 0 &&
        (oMesmoFicheiro(ecra, abertos.entrada) || oMesmoFicheiro(ecra, abertos.saida))) {
        return estado;
    }
    calarSigpipe();
    static_cast<void>(std::fputs(texto, stdout));
    static_cast<void>(std::fputs(nome, stdout));
    static_cast<void>(std::putchar('\n'));
    static_cast<void>(std::fflush(stdout));
    return estado;
}

// Closes a stream whose state no longer matters to the run's result.
inline void largar(std::FILE* f) { static_cast<void>(std::fclose(f)); }

// The output as fopen(nome, "w") gives it (created with the mode the umask leaves, devices and
// FIFOs as they are), but emptied only once the open file is known not to be the input: the
// name may point elsewhere by then, the open file cannot; and emptied last, so that nothing
// is emptied when the run ends with status 3. abertos.saida gets what the open file is.
// nullptr when it cannot be opened or is the input.
inline std::FILE* abrirSaida(const char* nome, Abertos& abertos) {
    const int fd = open(nome, O_WRONLY | O_CREAT, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat& dados = abertos.saida;
    if (fstat(fd, &dados) != 0 || oMesmoFicheiro(abertos.entrada, dados)) {
        static_cast<void>(close(fd));
        return nullptr;
    }
    std::FILE* saida = fdopen(fd, "w");  // "w" on a descriptor empties nothing
    if (saida == nullptr) {
        static_cast<void>(close(fd));
        return nullptr;
    }
    if (S_ISREG(dados.st_mode) && ftruncate(fd, 0) != 0) {
        largar(saida);
        return nullptr;
    }
    return saida;
}

template <Trocalhas::Operacao operacao>
int executar(int argc, char* argv[], const Textos& textos) {
    // Past a file-size limit the kernel would kill the program with no word; ignored, the
    // write fails with EFBIG and is reported like a full disk.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    if (argc != 4) {
        calarSigpipe();
        static_cast<void>(std::fputs(textos.uso, stdout));  // flushed when main returns
        return 1;
    }
    const char* nomeEntrada = argv[1];
    const std::int32_t chave = lerChave(argv[2]);
    const char* nomeSaida = argv[3];

    Abertos abertos = {};
    std::FILE* entrada = std::fopen(nomeEntrada, "r");
    if (entrada == nullptr) {
        return avisar(textos.abrir, nomeEntrada, 2, abertos);
    }
    // A folder opens for reading on Linux, but no byte can be read from it.
    if (fstat(fileno(entrada), &abertos.entrada) != 0 || S_ISDIR(abertos.entrada.st_mode)) {
        largar(entrada);
        return avisar(textos.abrir, nomeEntrada, 2, abertos);
    }
    std::FILE* saida = abrirSaida(nomeSaida, abertos);
    if (saida == nullptr) {
        largar(entrada);
        return avisar(textos.criar, nomeSaida, 3, abertos);
    }

    Trocalhas trocalhas;
    trocalhas.tamanhoAlfabeto = Trocalhas::letras;
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked((trocalhas.*operacao)(c, chave), saida) == EOF) {
            largar(entrada);
            largar(saida);
            return avisar(textos.escrever, nomeSaida, 5, abertos);
        }
    }
    const bool falhouLeitura = std::ferror(entrada) != 0;
    largar(entrada);  // nothing of the input can be lost here
    if (falhouLeitura) {
        // What was read before the error stays in the output.
        largar(saida);
        return avisar(textos.ler, nomeEntrada, 4, abertos);
    }
    if (std::fclose(saida) != 0) {
        return avisar(textos.escrever, nomeSaida, 5, abertos);
    }
    return 0;
}

#endif
