// SPDX-License-Identifier: MIT
// The road that velarim and revelim share: arguments, files, the byte loop, messages and
// exit status. Each program gives its own texts and its one-character operation.
#ifndef PROGRAMA_H
#define PROGRAMA_H

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "trocalhas.h"

// What ends a run early, each with its exit status.
enum class Falha : std::uint8_t { uso = 1, abrir = 2, criar = 3, ler = 4, escrever = 5 };

// A program's texts: one for each Falha, in its order.
struct Textos {
    const char* uso;
    const char* abrir;
    const char* criar;
    const char* ler;
    const char* escrever;

    const char* de(Falha falha) const {
        switch (falha) {
            case Falha::uso:
                return uso;
            case Falha::abrir:
                return abrir;
            case Falha::criar:
                return criar;
            case Falha::ler:
                return ler;
            case Falha::escrever:
                return escrever;
        }
        return uso;
    }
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

// A pipe, a FIFO or a socket: what is written at one end is read at the other.
inline bool eTubo(const struct stat& f) { return S_ISFIFO(f.st_mode) || S_ISSOCK(f.st_mode); }

// Whether a and b are one regular file, or one pipe, FIFO or socket: what is written to the one
// lands in, or is read from, the other. Terminals and other devices may well be named twice.
inline bool oMesmoFicheiro(const struct stat& a, const struct stat& b) {
    const bool mesmoTipo = (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
    return mesmoTipo && (S_ISREG(a.st_mode) || eTubo(a)) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Whether f is the pipe, FIFO or socket that the run holds as its standard stream fd: as the
// input it would never end, the run holding its write end; as the output its bytes would go
// back into the run itself, which reads none of them.
inline bool eOSeuTubo(const struct stat& f, int fd) {
    struct stat padrao = {};
    return eTubo(f) && fstat(fd, &padrao) == 0 && oMesmoFicheiro(f, padrao);
}

// Whether the regular files open as a and b, which oMesmoFicheiro calls two, are one file seen
// through an overlay mount and one of its layers: the overlay gives its files the inode number
// of the layer's file, under a device of its own. One inode number, size and modification time
// on two devices, one of them an overlay, is taken for one file. Two files whose numbers
// merely meet on two other filesystems (two new tmpfs, say) still differ; and statfs is asked
// only when all the rest agrees, so a run of two files pays nothing for it.
inline bool sobrepostos(int a, const struct stat& da, int b, const struct stat& db) {
    constexpr long sobreposicao = 0x794c7630;  // OVERLAYFS_SUPER_MAGIC
    const auto eSobreposicao = [](int fd) {
        struct statfs sistema = {};
        return fstatfs(fd, &sistema) == 0 && static_cast<long>(sistema.f_type) == sobreposicao;
    };
    return S_ISREG(da.st_mode) && S_ISREG(db.st_mode) && da.st_ino == db.st_ino &&
           da.st_dev != db.st_dev && da.st_size == db.st_size &&
           da.st_mtim.tv_sec == db.st_mtim.tv_sec && da.st_mtim.tv_nsec == db.st_mtim.tv_nsec &&
           (eSobreposicao(a) || eSobreposicao(b));
}

// The run's two files: their names, and what each is once it is open (st_mode 0 until then).
struct Ficheiros {
    const char* nomeEntrada;
    const char* nomeSaida;
    struct stat entrada;
    struct stat saida;
};

// What the file called nome is now (stat opens and changes nothing); st_mode 0 when that
// cannot be told.
inline struct stat oQueE(const char* nome) {
    struct stat dados = {};
    if (stat(nome, &dados) != 0) {
        dados = {};
    }
    return dados;
}

// Whether standard output, ecra, is a file that a name can reach: a regular file, or a FIFO
// that is no unnamed pipe (those all lie on the kernel's one filesystem of pipes, as a new one
// shows).
inline bool temNome(const struct stat& ecra) {
    if (!S_ISFIFO(ecra.st_mode)) {
        return S_ISREG(ecra.st_mode);
    }
    int tubo[2];
    if (pipe(tubo) != 0) {
        return true;  // it cannot be told, so it may be
    }
    struct stat semNome = {};
    const bool eFifo = fstat(tubo[0], &semNome) != 0 || semNome.st_dev != ecra.st_dev;
    static_cast<void>(close(tubo[0]));
    static_cast<void>(close(tubo[1]));
    return eFifo;
}

// Whether standard output may be the file called nome, which is aberto once it is open (st_mode
// 0 until then): it is that file, or standard output, or a name that may reach it, cannot be
// examined to tell. A message there would land among the data or in the input, so the exit
// status alone tells.
inline bool podeSerOEcra(const struct stat& aberto, const char* nome) {
    struct stat ecra = {};
    if (fstat(STDOUT_FILENO, &ecra) != 0) {
        return true;
    }
    struct stat dados = aberto;
    if (dados.st_mode == 0 && stat(nome, &dados) != 0) {
        // A name that reaches no file is not standard output; any other failure may hide it.
        return errno != ENOENT && errno != ENOTDIR && temNome(ecra);
    }
    return oMesmoFicheiro(ecra, dados);
}

// The usage text, unless standard output may be a file that one of the arguments names.
inline int usar(const Textos& textos, int argc, char* argv[]) {
    const int estado = static_cast<int>(Falha::uso);
    for (int i = 1; i < argc; ++i) {
        if (podeSerOEcra({}, argv[i])) {
            return estado;
        }
    }
    calarSigpipe();
    static_cast<void>(std::fputs(textos.uso, stdout));  // flushed when main returns
    return estado;
}

// The message of falha with the name, flushed at once, unless standard output may be one of the
// run's two files, open or not; its status.
inline int avisar(const Textos& textos, Falha falha, const char* nome, const Ficheiros& ficheiros) {
    const int estado = static_cast<int>(falha);
    if (podeSerOEcra(ficheiros.entrada, ficheiros.nomeEntrada) ||
        podeSerOEcra(ficheiros.saida, ficheiros.nomeSaida)) {
        return estado;
    }
    calarSigpipe();
    static_cast<void>(std::fputs(textos.de(falha), stdout));
    static_cast<void>(std::fputs(nome, stdout));
    static_cast<void>(std::putchar('\n'));
    static_cast<void>(std::fflush(stdout));
    return estado;
}

// Closes a stream whose state no longer matters to the run's result.
inline void largar(std::FILE* f) { static_cast<void>(std::fclose(f)); }

// Regular files are read and written in blocks of at least 128 KiB: below that the calls, not
// the bytes, take most of the time. A file whose own block size is larger gets that from the C
// library already. Terminals, pipes and devices keep its buffering, which is a line at a time
// on a terminal: a line typed there comes back at once when the output is a terminal too. One
// buffer for each stream, for the whole run.
constexpr std::size_t bloco = std::size_t{128} * 1024;
using Bloco = char[bloco];
inline void darBloco(std::FILE* f, const struct stat& dados, Bloco& buffer) {
    if (S_ISREG(dados.st_mode) && static_cast<std::size_t>(dados.st_blksize) < bloco) {
        // When it cannot be done, the C library's own buffer serves all the same.
        static_cast<void>(std::setvbuf(f, buffer, _IOFBF, bloco));
    }
}

// The output as fopen(nome, "w") gives it (created with the mode the umask leaves, devices and
// FIFOs as they are), but emptied only once the open file is known not to be the input: the
// name may point elsewhere by then, the open file cannot; and emptied last, so that nothing
// is emptied when the run ends with status 3; and only when it holds bytes, since on some
// filesystems (ext4) truncating even an empty file makes its close write it all back at once.
// ficheiros.saida gets what the open file is.
// nullptr when it cannot be opened, is the input (open as fdEntrada), or is the run's own
// standard input.
inline std::FILE* abrirSaida(Ficheiros& ficheiros, int fdEntrada, Bloco& buffer) {
    const int fd = open(ficheiros.nomeSaida, O_WRONLY | O_CREAT, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat& dados = ficheiros.saida;
    if (fstat(fd, &dados) != 0 || oMesmoFicheiro(ficheiros.entrada, dados) ||
        sobrepostos(fdEntrada, ficheiros.entrada, fd, dados) || eOSeuTubo(dados, STDIN_FILENO)) {
        static_cast<void>(close(fd));
        return nullptr;
    }
    std::FILE* saida = fdopen(fd, "w");  // "w" on a descriptor empties nothing
    if (saida == nullptr) {
        static_cast<void>(close(fd));
        return nullptr;
    }
    darBloco(saida, dados, buffer);
    if (S_ISREG(dados.st_mode) && dados.st_size > 0 && ftruncate(fd, 0) != 0) {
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
        return usar(textos, argc, argv);
    }
    Ficheiros ficheiros = {};
    ficheiros.nomeEntrada = argv[1];
    const std::int32_t chave = lerChave(argv[2]);
    ficheiros.nomeSaida = argv[3];
    const auto falhar = [&](Falha falha, const char* nome) {
        return avisar(textos, falha, nome, ficheiros);
    };

    // One FIFO named twice: the input's open would wait for ever for a writer, and the run, once
    // it held the write end, would never see the input end. One socket named twice is one
    // stream both ways, refused alike. Told by name, before either opens.
    const struct stat tubo = oQueE(ficheiros.nomeEntrada);
    if (eTubo(tubo) && oMesmoFicheiro(tubo, oQueE(ficheiros.nomeSaida))) {
        return falhar(Falha::criar, ficheiros.nomeSaida);
    }
    static Bloco blocoEntrada;
    static Bloco blocoSaida;
    std::FILE* entrada = std::fopen(ficheiros.nomeEntrada, "r");
    if (entrada == nullptr) {
        return falhar(Falha::abrir, ficheiros.nomeEntrada);
    }
    // A folder opens for reading on Linux, but no byte can be read from it.
    if (fstat(fileno(entrada), &ficheiros.entrada) != 0 || S_ISDIR(ficheiros.entrada.st_mode) ||
        eOSeuTubo(ficheiros.entrada, STDOUT_FILENO)) {
        largar(entrada);
        return falhar(Falha::abrir, ficheiros.nomeEntrada);
    }
    darBloco(entrada, ficheiros.entrada, blocoEntrada);
    std::FILE* saida = abrirSaida(ficheiros, fileno(entrada), blocoSaida);
    if (saida == nullptr) {
        largar(entrada);
        return falhar(Falha::criar, ficheiros.nomeSaida);
    }

    const Trocalhas trocalhas{Trocalhas::letras};
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked((trocalhas.*operacao)(c, chave), saida) == EOF) {
            largar(entrada);
            largar(saida);
            return falhar(Falha::escrever, ficheiros.nomeSaida);
        }
    }
    const bool falhouLeitura = std::ferror(entrada) != 0;
    largar(entrada);  // nothing of the input can be lost here
    if (falhouLeitura) {
        // What was read before the error stays in the output.
        largar(saida);
        return falhar(Falha::ler, ficheiros.nomeEntrada);
    }
    if (std::fclose(saida) != 0) {
        return falhar(Falha::escrever, ficheiros.nomeSaida);
    }
    return 0;
}

#endif
