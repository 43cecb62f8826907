// SPDX-License-Identifier: MIT
// The road that velarim and revelim share: arguments, files, the byte loop, messages and
// exit status. Each program gives its own texts and its one-character operation.
#ifndef PROGRAMA_H
#define PROGRAMA_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trocalhas.h"

// What ends a run early, each with its exit status.
enum class Falha : std::uint8_t { uso = 1, abrir = 2, criar = 3, ler = 4, escrever = 5 };

// A program's texts: the usage text and each failure's message, in the order of their statuses.
struct Textos {
    const char* porEstado[5];

    const char* de(Falha falha) const { return porEstado[static_cast<int>(falha) - 1]; }
};

// The key as atoi reads it (C-locale blanks, one sign, decimal digits, 0 without any), as far
// as the cipher takes it: the number's remainder by 26, with its sign, for numbers of any
// length.
inline std::int32_t lerChave(const char* texto) {
    while (*texto == ' ' || (*texto >= '\t' && *texto <= '\r')) {
        ++texto;
    }
    const bool negativo = *texto == '-';
    if (*texto == '+' || *texto == '-') {
        ++texto;
    }
    std::int32_t resto = 0;
    for (; *texto >= '0' && *texto <= '9'; ++texto) {
        resto = (resto * 10 + (*texto - '0')) % Trocalhas::letras;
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
    return (S_ISREG(a.st_mode) || eTubo(a)) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file as the run's checks see it: its name, its descriptor once it is open (-1 until
// then), and what it is: what the name showed before the run opened anything, then what it
// opened (st_mode 0 while that is not known).
struct Ficheiro {
    const char* nome;
    int fd;
    struct stat atributos;
};

// Whether two times are one, to the nanosecond.
inline bool mesmoInstante(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What f is, with the size and modification time that its FUSE filesystem holds now: the
// kernel's side may show older ones for a while after a change made through another name, so
// they are asked for again. What was seen before, where they cannot be had.
inline struct stat agora(const Ficheiro& f) {
    struct stat atributos = f.atributos;
    struct statx visto = {};
    constexpr unsigned int campos = STATX_SIZE | STATX_MTIME;
    const bool aberto = f.fd >= 0;
    if (statx(aberto ? f.fd : AT_FDCWD, aberto ? "" : f.nome,
              (aberto ? AT_EMPTY_PATH : 0) | AT_STATX_FORCE_SYNC, campos, &visto) == 0 &&
        (visto.stx_mask & campos) == campos) {
        atributos.st_size = static_cast<off_t>(visto.stx_size);
        atributos.st_mtim.tv_sec = static_cast<time_t>(visto.stx_mtime.tv_sec);
        atributos.st_mtim.tv_nsec =
            static_cast<decltype(atributos.st_mtim.tv_nsec)>(visto.stx_mtime.tv_nsec);
    }
    return atributos;
}

// The filesystems that show files of another under a device of their own: an overlay (a
// container's root, say) and FUSE (fuse-overlayfs, bindfs), by their statfs magic numbers.
enum class Espelho : std::uint32_t { nenhum = 0, sobreposicao = 0x794c7630, fuse = 0x65735546 };

// Which of them holds f, if any: asked by its name where it has one, so that a run of two
// files binds statfs alone.
inline Espelho espelhoDe(const Ficheiro& f) {
    struct statfs sistema = {};
    if ((f.nome != nullptr ? statfs(f.nome, &sistema) : fstatfs(f.fd, &sistema)) != 0) {
        return Espelho::nenhum;
    }
    const auto tipo = static_cast<Espelho>(sistema.f_type);
    return tipo == Espelho::sobreposicao || tipo == Espelho::fuse ? tipo : Espelho::nenhum;
}

// How many of a file's first bytes tell it from a look-alike.
constexpr std::size_t amostra = 4096;
using Amostra = char[amostra];

// The first bytes of f, as many as it has up to amostra: how many, or -1 when they cannot be
// read. Read where f is open for reading; else through its descriptor's /proc entry, or its
// name, read-only and without waiting on a FIFO put there meanwhile.
inline ssize_t lerAmostra(const Ficheiro& f, Amostra& bytes) {
    char caminho[32];
    const char* nome = f.nome;
    if (f.fd >= 0) {
        const ssize_t lidos = pread(f.fd, bytes, amostra, 0);
        if (lidos >= 0) {
            return lidos;
        }
        static_cast<void>(std::snprintf(caminho, sizeof caminho, "/proc/self/fd/%d", f.fd));
        nome = caminho;
    }
    const int fd = open(nome, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const ssize_t lidos = pread(fd, bytes, amostra, 0);
    static_cast<void>(close(fd));
    return lidos;
}

// Whether the regular files a and b, which oMesmoFicheiro calls two, are one file seen through
// an overlay or a FUSE filesystem and through another name. Such a filesystem shows the file
// under a device of its own, with an inode number that need not be the file's and a change
// time of its own once it copies the file up, but with the file's size and bytes, and an
// overlay with its modification time too; a FUSE filesystem that caches writes keeps a
// modification time of its own. So two files on two devices, one of them on such a
// filesystem, that agree in size and in their first amostra bytes, and through an overlay in
// their modification time to the nanosecond, are taken for one; so are they when those bytes
// cannot be read. Files written one after the other often share a modification time, as the
// clock that stamps it is coarse; their bytes tell them apart.
inline bool espelhados(const Ficheiro& a, const Ficheiro& b) {
    if (!S_ISREG(a.atributos.st_mode) || !S_ISREG(b.atributos.st_mode) ||
        a.atributos.st_dev == b.atributos.st_dev) {
        return false;
    }
    const Espelho ea = espelhoDe(a);
    const Espelho eb = espelhoDe(b);
    if (ea == Espelho::nenhum && eb == Espelho::nenhum) {
        return false;
    }
    const bool fuse = ea == Espelho::fuse || eb == Espelho::fuse;
    const struct stat da = fuse ? agora(a) : a.atributos;
    const struct stat db = fuse ? agora(b) : b.atributos;
    if (da.st_size != db.st_size || (!fuse && !mesmoInstante(da.st_mtim, db.st_mtim))) {
        return false;
    }
    Amostra deA;
    Amostra deB;
    const ssize_t lidos = lerAmostra(a, deA);
    return lidos < 0 || lidos != lerAmostra(b, deB) ||
           std::memcmp(deA, deB, static_cast<std::size_t>(lidos)) == 0;
}

// Whether the run holds the pipe or FIFO f on a descriptor of its own with the access ponta
// (O_WRONLY, O_RDONLY) or both: as the input, one it writes into would never end; as the
// output, one it reads would take the bytes back into the run, which reads none of them. The
// descriptors are those /proc lists, or without /proc every number below the run's limit (one
// inherited above it stays out of sight). When /proc is there but no descriptor is left to
// look through it with, it cannot be told, and so it may be.
inline bool temOutraPonta(const struct stat& f, int ponta) {
    if (!S_ISFIFO(f.st_mode)) {
        return false;
    }
    const auto segura = [&](int fd) {
        const int modo = fcntl(fd, F_GETFL);
        struct stat atributos = {};
        return modo >= 0 && ((modo & O_ACCMODE) == O_RDWR || (modo & O_ACCMODE) == ponta) &&
               fstat(fd, &atributos) == 0 && oMesmoFicheiro(f, atributos);
    };
    DIR* pasta = opendir("/proc/self/fd");
    if (pasta == nullptr) {
        if (errno != ENOENT) {
            return true;
        }
        const long limite = sysconf(_SC_OPEN_MAX);
        for (long fd = 0; fd < limite; ++fd) {
            if (segura(static_cast<int>(fd))) {
                return true;
            }
        }
        return false;
    }
    // The file's own descriptor is its other end, and the folder's is no pipe.
    bool tem = false;
    while (const struct dirent* entrada = readdir(pasta)) {
        if (entrada->d_name[0] >= '0' && entrada->d_name[0] <= '9' &&
            segura(static_cast<int>(std::strtol(entrada->d_name, nullptr, 10)))) {
            tem = true;
            break;
        }
    }
    static_cast<void>(closedir(pasta));
    return tem;
}

// The run's two files.
struct Ficheiros {
    Ficheiro entrada;
    Ficheiro saida;
};

// What the file called nome is now (stat opens and changes nothing); st_mode 0 when that
// cannot be told.
inline struct stat oQueE(const char* nome) {
    struct stat atributos = {};
    if (stat(nome, &atributos) != 0) {
        atributos = {};
    }
    return atributos;
}

// fd moved above the three standard streams: a run started with one of them closed must not
// take its file for that stream, nor let anything meant for it reach the file. -1 as it came,
// or when no descriptor is left.
inline int acimaDosPadroes(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int alto = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    static_cast<void>(close(fd));
    return alto;
}

// Whether standard output, saidaPadrao, is a file that a name can reach: a regular file, or a FIFO
// that is no unnamed pipe (those all lie on the kernel's one filesystem of pipes, as a new one
// shows).
inline bool temNome(const struct stat& saidaPadrao) {
    if (!S_ISFIFO(saidaPadrao.st_mode)) {
        return S_ISREG(saidaPadrao.st_mode);
    }
    int tubo[2];
    if (pipe(tubo) != 0) {
        return true;  // it cannot be told, so it may be
    }
    struct stat semNome = {};
    const bool eFifo = fstat(tubo[0], &semNome) != 0 || semNome.st_dev != saidaPadrao.st_dev;
    static_cast<void>(close(tubo[0]));
    static_cast<void>(close(tubo[1]));
    return eFifo;
}

// Standard output as the message checks see it; st_mode 0 when it cannot be examined.
inline Ficheiro oQueEASaidaPadrao() {
    Ficheiro saidaPadrao = {nullptr, STDOUT_FILENO, {}};
    if (fstat(STDOUT_FILENO, &saidaPadrao.atributos) != 0) {
        saidaPadrao.atributos = {};
    }
    return saidaPadrao;
}

// Whether standard output, saidaPadrao, may be the file f, open or not: it is that file, by its
// device and inode or as espelhados tells it from what the two hold now, or standard output,
// or a name that may reach it, cannot be examined to tell. A socket named as f may be
// standard output's other end, which no stat tells. A message there would land among the
// data or in the input, so the exit status alone tells.
inline bool podeSerASaidaPadrao(const Ficheiro& saidaPadrao, const Ficheiro& f) {
    if (saidaPadrao.atributos.st_mode == 0) {
        return true;
    }
    Ficheiro atual = f;
    if ((f.fd >= 0 ? fstat(f.fd, &atual.atributos) : stat(f.nome, &atual.atributos)) != 0) {
        if (f.atributos.st_mode == 0) {
            // A name that reaches no file is not standard output; any other failure may hide it.
            return errno != ENOENT && errno != ENOTDIR && temNome(saidaPadrao.atributos);
        }
        atual.atributos = f.atributos;
    }
    return (S_ISSOCK(saidaPadrao.atributos.st_mode) && S_ISSOCK(atual.atributos.st_mode)) ||
           oMesmoFicheiro(saidaPadrao.atributos, f.atributos) ||
           oMesmoFicheiro(saidaPadrao.atributos, atual.atributos) || espelhados(saidaPadrao, atual);
}

// The usage text, unless standard output may be a file that one of the arguments names.
inline int usar(const Textos& textos, int argc, char* argv[]) {
    const int estado = static_cast<int>(Falha::uso);
    const Ficheiro saidaPadrao = oQueEASaidaPadrao();
    for (int i = 1; i < argc; ++i) {
        if (podeSerASaidaPadrao(saidaPadrao, {argv[i], -1, {}})) {
            return estado;
        }
    }
    calarSigpipe();
    static_cast<void>(std::fputs(textos.de(Falha::uso), stdout));  // flushed when main returns
    return estado;
}

// The message of falha with the name, flushed at once, unless standard output may be one of the
// run's two files, open or not; its status.
inline int avisar(const Textos& textos, Falha falha, const char* nome, const Ficheiros& ficheiros) {
    const int estado = static_cast<int>(falha);
    const Ficheiro saidaPadrao = oQueEASaidaPadrao();
    if (podeSerASaidaPadrao(saidaPadrao, ficheiros.entrada) ||
        podeSerASaidaPadrao(saidaPadrao, ficheiros.saida)) {
        return estado;
    }
    calarSigpipe();
    static_cast<void>(std::fputs(textos.de(falha), stdout));
    static_cast<void>(std::fputs(nome, stdout));
    static_cast<void>(std::putchar('\n'));
    static_cast<void>(std::fflush(stdout));
    return estado;
}

// Closes the stream of ficheiro, whether that went well; from then on the file's filesystem is
// asked by its name.
inline bool fechar(std::FILE* f, Ficheiro& ficheiro) {
    ficheiro.fd = -1;
    return std::fclose(f) == 0;
}

// Closes a stream whose state no longer matters to the run's result.
inline void largar(std::FILE* f, Ficheiro& ficheiro) { static_cast<void>(fechar(f, ficheiro)); }

// Regular files are read and written in blocks of at least 128 KiB: below that the calls, not
// the bytes, take most of the time. A file whose own block size is larger gets that from the C
// library already. Terminals, pipes and devices keep its buffering, which is a line at a time
// on a terminal: a line typed there comes back at once when the output is a terminal too. One
// buffer for each stream, for the whole run.
constexpr std::size_t bloco = std::size_t{128} * 1024;
using Bloco = char[bloco];
inline void darBloco(std::FILE* f, const struct stat& atributos, Bloco& buffer) {
    if (S_ISREG(atributos.st_mode) && static_cast<std::size_t>(atributos.st_blksize) < bloco) {
        // When it cannot be done, the C library's own buffer serves all the same.
        static_cast<void>(std::setvbuf(f, buffer, _IOFBF, bloco));
    }
}

// Closes the file's descriptor, when the file is refused or its stream cannot be had: from
// then on its filesystem is asked by its name. nullptr, the stream the run then has.
inline std::FILE* desistir(Ficheiro& ficheiro) {
    static_cast<void>(close(ficheiro.fd));
    ficheiro.fd = -1;
    return nullptr;
}

// The output as fopen(nome, "w") gives it (created with the mode the umask leaves, devices and
// FIFOs as they are), but emptied only once the open file is known not to be the input: the
// name may point elsewhere by then, the open file cannot; and emptied last, so that nothing
// is emptied when the run ends with status 3; and only when it holds bytes, since on some
// filesystems (ext4) truncating even an empty file makes its close write it all back at once.
// nullptr when it cannot be opened, is the input, or is a pipe that the run itself reads.
inline std::FILE* abrirSaida(Ficheiros& ficheiros, Bloco& buffer) {
    Ficheiro& saida = ficheiros.saida;
    // A file opened for writing through an overlay or a FUSE filesystem may first be copied
    // up into a file of its own, so its name is looked at before it opens. An empty input has
    // nothing to lose.
    if (ficheiros.entrada.atributos.st_size > 0 && espelhados(ficheiros.entrada, saida)) {
        return nullptr;
    }
    saida.fd = acimaDosPadroes(open(saida.nome, O_WRONLY | O_CREAT, 0666));
    if (saida.fd < 0) {
        return nullptr;
    }
    if (fstat(saida.fd, &saida.atributos) != 0 ||
        oMesmoFicheiro(ficheiros.entrada.atributos, saida.atributos) ||
        temOutraPonta(saida.atributos, O_RDONLY)) {
        return desistir(saida);
    }
    std::FILE* f = fdopen(saida.fd, "w");  // which empties nothing
    if (f == nullptr) {
        return desistir(saida);
    }
    darBloco(f, saida.atributos, buffer);
    if (S_ISREG(saida.atributos.st_mode) && saida.atributos.st_size > 0 &&
        ftruncate(saida.fd, 0) != 0) {
        largar(f, saida);
        return nullptr;
    }
    return f;
}

// The input as fopen(nome, "r") gives it; nullptr when it cannot be opened, is a folder (which
// opens for reading on Linux, but yields no byte), or is a pipe that the run itself writes
// into.
inline std::FILE* abrirEntrada(Ficheiro& entrada, Bloco& buffer) {
    entrada.fd = acimaDosPadroes(open(entrada.nome, O_RDONLY));
    if (entrada.fd < 0) {
        return nullptr;
    }
    if (fstat(entrada.fd, &entrada.atributos) != 0 || S_ISDIR(entrada.atributos.st_mode) ||
        temOutraPonta(entrada.atributos, O_WRONLY)) {
        return desistir(entrada);
    }
    std::FILE* f = fdopen(entrada.fd, "r");
    if (f == nullptr) {
        return desistir(entrada);
    }
    darBloco(f, entrada.atributos, buffer);
    return f;
}

template <Trocalhas::Operacao operacao>
int executar(int argc, char* argv[], const Textos& textos) {
    // Past a file-size limit the kernel would kill the program with no word; ignored, the
    // write fails with EFBIG and is reported like a full disk.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    if (argc != 4) {
        return usar(textos, argc, argv);
    }
    Ficheiros ficheiros = {{argv[1], -1, oQueE(argv[1])}, {argv[3], -1, oQueE(argv[3])}};
    const std::int32_t chave = lerChave(argv[2]);
    const auto falhar = [&](Falha falha, const Ficheiro& f) {
        return avisar(textos, falha, f.nome, ficheiros);
    };

    // One FIFO named twice: the input's open would wait for ever for a writer, and the run, once
    // it held the write end, would never see the input end. One socket named twice is one
    // stream both ways, refused alike. Told by name, before either opens.
    if (eTubo(ficheiros.entrada.atributos) &&
        oMesmoFicheiro(ficheiros.entrada.atributos, ficheiros.saida.atributos)) {
        return falhar(Falha::criar, ficheiros.saida);
    }
    static Bloco blocoEntrada;
    static Bloco blocoSaida;
    std::FILE* entrada = abrirEntrada(ficheiros.entrada, blocoEntrada);
    if (entrada == nullptr) {
        return falhar(Falha::abrir, ficheiros.entrada);
    }
    std::FILE* saida = abrirSaida(ficheiros, blocoSaida);
    if (saida == nullptr) {
        largar(entrada, ficheiros.entrada);
        return falhar(Falha::criar, ficheiros.saida);
    }

    const Trocalhas trocalhas{Trocalhas::letras};
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked((trocalhas.*operacao)(c, chave), saida) == EOF) {
            largar(entrada, ficheiros.entrada);
            largar(saida, ficheiros.saida);
            return falhar(Falha::escrever, ficheiros.saida);
        }
    }
    const bool falhouLeitura = std::ferror(entrada) != 0;
    largar(entrada, ficheiros.entrada);  // nothing of the input can be lost here
    if (falhouLeitura) {
        // What was read before the error stays in the output.
        largar(saida, ficheiros.saida);
        return falhar(Falha::ler, ficheiros.entrada);
    }
    if (!fechar(saida, ficheiros.saida)) {
        return falhar(Falha::escrever, ficheiros.saida);
    }
    return 0;
}

#endif
