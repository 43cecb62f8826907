// SPDX-License-Identifier: MIT
// velarim and revelim run as real processes on files in a temporary folder.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string ler(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void escrever(const fs::path& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
}

// The rotation worked out apart from the library: each of a..z moved by k.
std::string rodar(const std::string& texto, std::int64_t k) {
    std::string r = texto;
    std::transform(r.begin(), r.end(), r.begin(), [k](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>('a' + (((c - 'a' + k) % 26) + 26) % 26) : c;
    });
    return r;
}

// How a program starts: the file to run and the words it is given. Built for another
// architecture, it starts through its emulator (the words of EMULADOR), which takes the name to
// give the program after -0, as qemu-user does.
struct Arranque {
    std::string executavel;
    std::vector<std::string> palavras;
};

Arranque arranque(const std::string& programa, const std::string& nome) {
#ifdef EMULADOR
    std::istringstream texto(EMULADOR);
    std::vector<std::string> palavras{std::istream_iterator<std::string>(texto),
                                      std::istream_iterator<std::string>()};
    palavras.insert(palavras.end(), {"-0", nome, programa});
    return {palavras.front(), palavras};
#else
    return {programa, {nome}};
#endif
}

std::string todosOsBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) {
        s += static_cast<char>(i);
    }
    return s;
}

struct Resultado {
    int estado;  // the exit status, or -1 when a signal ended the run
    int sinal;   // the signal that ended it, or 0
    std::string saida;
    std::string erro;
    long leituras;  // the read and write calls the process made, as its /proc/PID/io counts
    long escritas;  // them (an emulator's own among them), or -1 when they cannot be had
};

// One count of /proc/PID/io ("syscr", "syscw"), or -1.
long chamadas(const std::string& io, const std::string& nome) {
    std::istringstream linhas(io);
    std::string chave;
    long valor = 0;
    while (linhas >> chave >> valor) {
        if (chave == nome + ":") {
            return valor;
        }
    }
    return -1;
}

class Pasta {
public:
    Pasta() {
        std::string modelo = (fs::temp_directory_path() / "trocalhas-XXXXXX").string();
        if (mkdtemp(modelo.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        caminho_ = modelo;
    }
    ~Pasta() {
        std::error_code ec;
        fs::remove_all(caminho_, ec);
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;
    fs::path operator/(const std::string& nome) const { return caminho_ / nome; }
    const fs::path& caminho() const { return caminho_; }

    // Runs the program inside this folder, standard input empty, both outputs caught, SIGPIPE
    // as a shell leaves it; noFilho, if given, runs in the child just before the program starts.
    Resultado correr(const std::string& programa, const std::vector<std::string>& argumentos,
                     const std::string& nomeDoPrograma = "",
                     const std::function<void()>& noFilho = nullptr) const {
        const fs::path fSaida = caminho_ / ".saida";
        const fs::path fErro = caminho_ / ".erro";
        Arranque inicio = arranque(programa, nomeDoPrograma.empty() ? programa : nomeDoPrograma);
        std::vector<std::string>& palavras = inicio.palavras;
        palavras.insert(palavras.end(), argumentos.begin(), argumentos.end());
        std::vector<char*> argv(palavras.size() + 1, nullptr);
        std::transform(palavras.begin(), palavras.end(), argv.begin(),
                       [](auto& p) { return p.data(); });
        const pid_t filho = fork();
        if (filho == 0) {
            const int entrada = open("/dev/null", O_RDONLY);
            const int saida = open(fSaida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int erro = open(fErro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (entrada < 0 || saida < 0 || erro < 0 || dup2(entrada, 0) < 0 ||
                dup2(saida, 1) < 0 || dup2(erro, 2) < 0 || chdir(caminho_.c_str()) != 0 ||
                std::signal(SIGPIPE, SIG_DFL) == SIG_ERR) {
                _exit(126);
            }
            if (noFilho) {
                noFilho();
            }
            execv(inicio.executavel.c_str(), argv.data());
            _exit(127);
        }
        // Ended but not yet reaped, the process still has its counts.
        siginfo_t fim = {};
        EXPECT_EQ(waitid(P_PID, static_cast<id_t>(filho), &fim, WEXITED | WNOWAIT), 0);
        const std::string io = ler("/proc/" + std::to_string(filho) + "/io");
        int estado = 0;
        EXPECT_EQ(waitpid(filho, &estado, 0), filho);
        Resultado r{WIFEXITED(estado) ? WEXITSTATUS(estado) : -1,
                    WIFSIGNALED(estado) ? WTERMSIG(estado) : 0,
                    ler(fSaida),
                    ler(fErro),
                    chamadas(io, "syscr"),
                    chamadas(io, "syscw")};
        fs::remove(fSaida);
        fs::remove(fErro);
        EXPECT_EQ(r.erro, "") << "nothing ever goes to standard error";
        return r;
    }

private:
    fs::path caminho_;
};

// The test's end of the FIFO at caminho, on a thread of its own, against the program's end.
// A reader makes the FIFO and opens it before the program starts, so that the program's open
// does not wait for one, closing it on exec, so that the program holds no reader of its own; it
// reads to the end (asking for a wide pipe, to be woken less often), or maximo bytes when
// given, and leaves, keeping the last bytes. A writer writes texto into the FIFO there as soon
// as a reader has it open, within 20 seconds. Once the run is over, terminar releases either
// when the program never met it: a writer that comes and goes ends the reader's wait, and the
// writer waits no longer. A reader that has gone makes the write fail, not a SIGPIPE end the
// tests.
class PontaDoFifo {
public:
    static constexpr std::size_t guardados = 16;

    explicit PontaDoFifo(const fs::path& caminho, off_t maximo = -1) : caminho_(caminho) {
        if (mkfifo(caminho.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo");
        }
        leitor_ = open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (leitor_ < 0) {
            throw std::runtime_error("open");
        }
        if (maximo < 0) {
            static_cast<void>(fcntl(leitor_, F_SETPIPE_SZ, 1 << 20));
        }
        fio_ = std::thread([this, maximo] { ler(maximo); });
    }
    PontaDoFifo(const fs::path& caminho, const std::string& texto)
        : caminho_(caminho), fio_([this, texto] { escrever(texto); }) {}
    ~PontaDoFifo() { terminar(); }
    PontaDoFifo(const PontaDoFifo&) = delete;
    PontaDoFifo& operator=(const PontaDoFifo&) = delete;

    void terminar() {
        if (fio_.joinable()) {
            parar_ = true;
            const int escritor = leitor_ < 0 ? -1 : open(caminho_.c_str(), O_WRONLY | O_NONBLOCK);
            if (escritor >= 0) {
                close(escritor);
            }
            fio_.join();
        }
    }
    off_t lidos() const { return lidos_; }
    // The last bytes read, guardados at most.
    const std::string& ultimos() const { return ultimos_; }

private:
    void ler(off_t maximo) {
        pollfd espera{leitor_, POLLIN, 0};
        if (poll(&espera, 1, 60000) == 1 && fcntl(leitor_, F_SETFL, 0) == 0) {
            std::vector<char> bloco(1 << 20);
            ssize_t n = 1;
            while (n > 0 && (maximo < 0 || lidos_ < maximo)) {
                const off_t falta = maximo < 0 ? static_cast<off_t>(bloco.size()) : maximo - lidos_;
                n = read(leitor_, bloco.data(),
                         std::min(bloco.size(), static_cast<std::size_t>(falta)));
                if (n > 0) {
                    lidos_ += n;
                    const auto quantos = static_cast<std::size_t>(n);
                    const std::size_t k = std::min(quantos, guardados);
                    ultimos_.append(bloco.data() + (quantos - k), k);
                    ultimos_.erase(0, ultimos_.size() - std::min(ultimos_.size(), guardados));
                }
            }
        }
        close(leitor_);
    }
    void escrever(const std::string& texto) const {
        sigset_t sinais;
        sigemptyset(&sinais);
        sigaddset(&sinais, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
        const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int fd = -1;
        while ((fd = open(caminho_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
               errno == ENXIO && !parar_ && std::chrono::steady_clock::now() < fim) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd >= 0) {
            if (write(fd, texto.data(), texto.size()) < 0) {
                // the run has no reader left: it refused the FIFO already
            }
            close(fd);
        }
    }

    fs::path caminho_;
    int leitor_ = -1;
    off_t lidos_ = 0;
    std::string ultimos_;
    std::atomic<bool> parar_{false};
    std::thread fio_;
};

// In the child, just before the program starts, as root: the program keeps to files' modes
// like any other user, since root may no longer override them.
bool semPoderSobreModos() {
    return geteuid() != 0 || (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                              prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
}

// What a socket or pipe end holds once every writer has gone.
std::string lerAteAoFim(int fd) {
    std::string lido;
    char bytes[4096];
    ssize_t n = 0;
    while ((n = read(fd, bytes, sizeof bytes)) > 0) {
        lido.append(bytes, static_cast<std::size_t>(n));
    }
    return lido;
}

// In the child, just before the program starts: the program gets tests/falhas.cpp preloaded,
// which makes the call named fail. Under an emulator the emulator passes it on to the program,
// so that the emulator itself, a program of this machine, does not load it.
void falharNoFilho(const char* chamada) {
    if (setenv("TROCALHAS_FALHA", chamada, 1) != 0 ||
#ifdef EMULADOR
        setenv("QEMU_SET_ENV", "LD_PRELOAD=" FALHAS, 1) != 0
#else
        setenv("LD_PRELOAD", FALHAS, 1) != 0
#endif
    ) {
        _exit(125);
    }
}

// Sets or clears an attribute of a file (chattr +a, +i, -a, -i): as root, on most Linux
// filesystems, tmpfs among them.
bool marcar(const fs::path& caminho, int marca, bool ligar) {
    const int fd = open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    int marcas = 0;
    bool feito = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0;
    marcas = ligar ? (marcas | marca) : (marcas & ~marca);
    feito = feito && ioctl(fd, FS_IOC_SETFLAGS, &marcas) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return feito;
}

struct Programa {
    const char* nome;
    const char* caminho;
    std::int64_t sentido;  // +1 moves letters forward by the key, -1 back
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which it does not follow
    std::string uso, abrir, criar, ler, escrever;
};

void PrintTo(const Programa& p, std::ostream* os) { *os << p.nome; }

// Made before main, as the tests are; nothing left to catch a failure to allocate.
const Programa velarim{
    "velarim",
    VELARIM,
    +1,
    "\nUtilização: velarim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
    "Impossível abrir o ficheiro ",
    "Impossível criar o ficheiro ",
    "Impossível ler o ficheiro ",
    "Impossível escrever o ficheiro ",
};

const Programa revelim{
    "revelim",
    REVELIM,
    -1,
    "\nUtiliza\347ao: revelim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
    "Imposs\355vel abrir o ficheiro ",
    "Impossivel criar o ficheiro ",
    "Imposs\355vel ler o ficheiro ",
    "Imposs\355vel escrever o ficheiro ",
};

// The run ended by itself with estado, standard output holding mensagem alone.
void esperar(const Resultado& r, int estado, const std::string& mensagem = "") {
    EXPECT_EQ(r.sinal, 0);
    EXPECT_EQ(r.estado, estado);
    EXPECT_EQ(r.saida, mensagem);
}

class UmPrograma : public ::testing::TestWithParam<Programa> {
protected:
    Pasta pasta;
    const Programa& p = GetParam();

    Resultado correr(const std::vector<std::string>& argumentos) const {
        return pasta.correr(p.caminho, argumentos);
    }
};

TEST_P(UmPrograma, contagemErradaDeArgumentosDaOUsoEMaisNada) {
    escrever(pasta / "e", "abc");
    escrever(pasta / "s", "antigo");
    std::vector<std::vector<std::string>> contagens = {
        {}, {"e"}, {"e", "3"}, {"e", "3", "s", "x"}, {"e", "3", "s", "x", "y"}};
    contagens.emplace_back(500, "x");
    for (const auto& argumentos : contagens) {
        SCOPED_TRACE(argumentos.size());
        esperar(correr(argumentos), 1, p.uso);
    }
    EXPECT_EQ(ler(pasta / "e"), "abc");
    EXPECT_EQ(ler(pasta / "s"), "antigo");
    EXPECT_FALSE(fs::exists(pasta / "novo"));
    EXPECT_EQ(pasta.correr(p.caminho, {"e", "novo"}).estado, 1);
    EXPECT_FALSE(fs::exists(pasta / "novo"));
    // The usage names the program whatever name it was started under.
    EXPECT_EQ(pasta.correr(p.caminho, {}, "outro-nome").saida, p.uso);
}

TEST_P(UmPrograma, soAsMinusculasMudam) {
    const std::string texto =
        "Ol\xC3\xA1, Mundo! zebra xyz ABC 0123456789 {`}\r\n\t\x00\x7F\x80\377fim\n"s;
    escrever(pasta / "e", texto);
    esperar(correr({"e", "3", "s"}), 0);
    const std::string esperado =
        p.sentido > 0
            ? "Oo\xC3\xA1, Mxqgr! cheud abc ABC 0123456789 {`}\r\n\t\x00\x7F\x80\377ilp\n"s
            : "Oi\xC3\xA1, Mrkal! wbyox uvw ABC 0123456789 {`}\r\n\t\x00\x7F\x80\377cfj\n"s;
    EXPECT_EQ(ler(pasta / "s"), esperado);
    EXPECT_EQ(ler(pasta / "e"), texto);
}

// The key's reading is the unit tests'; here, that the second argument is what reaches it.
TEST_P(UmPrograma, aChaveEOSegundoArgumento) {
    const struct {
        const char* texto;
        std::int64_t chave;
    } casos[] = {{"abc", 0}, {"  -3xyz", -3}, {"-99999999999999999999", -21}};
    const std::string texto = todosOsBytes() + "the quick brown fox jumps over the lazy dog\n";
    escrever(pasta / "e", texto);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        esperar(correr({"e", caso.texto, "s"}), 0);
        EXPECT_EQ(ler(pasta / "s"), rodar(texto, p.sentido * caso.chave));
    }
}

TEST_P(UmPrograma, entradaVaziaDaSaidaVazia) {
    escrever(pasta / "vazio", "");
    // No output yet, one of a single byte, one of many.
    for (const char* antes : {static_cast<const char*>(nullptr), "x", "conteudo antigo"}) {
        if (antes != nullptr) {
            escrever(pasta / "s", antes);
        }
        SCOPED_TRACE(antes == nullptr ? "new" : antes);
        esperar(correr({"vazio", "5", "s"}), 0);
        EXPECT_TRUE(fs::exists(pasta / "s"));
        EXPECT_EQ(ler(pasta / "s"), "");
    }
}

TEST_P(UmPrograma, saidaExistenteFicaSoComOsBytesNovos) {
    escrever(pasta / "e", "ab");
    escrever(pasta / "s", std::string(10000, 'q'));
    EXPECT_EQ(correr({"e", "1", "s"}).estado, 0);
    EXPECT_EQ(ler(pasta / "s"), rodar("ab", p.sentido));
}

TEST_P(UmPrograma, entradaQueNaoAbreDeixaASaidaComoEstava) {
    fs::create_directory(pasta / "pasta");
    escrever(pasta / "ficheiro", "x");
    escrever(pasta / "antiga", "antigo");
    const std::string nomes[] = {"nao-existe", "", "pasta", "ficheiro/dentro",
                                 "caf\xE9 \n*$(x) \xC3\xA9"};
    for (const std::string& nome : nomes) {
        SCOPED_TRACE(nome);
        for (const char* saida : {"antiga", "nova"}) {
            esperar(correr({nome, "3", saida}), 2, p.abrir + nome + "\n");
        }
        EXPECT_EQ(ler(pasta / "antiga"), "antigo");
        EXPECT_FALSE(fs::exists(pasta / "nova"));
    }
}

TEST_P(UmPrograma, saidaQueNaoSeCriaDeixaAEntradaComoEstava) {
    escrever(pasta / "e", "abc");
    fs::create_directory(pasta / "pasta");
    for (const std::string nome : {"nao/existe", "pasta", "e/dentro", ""}) {
        SCOPED_TRACE(nome);
        esperar(correr({"e", "3", nome}), 3, p.criar + nome + "\n");
    }
    EXPECT_EQ(ler(pasta / "e"), "abc");
    EXPECT_TRUE(fs::is_empty(pasta / "pasta"));
}

TEST_P(UmPrograma, oMesmoFicheiroDuasVezesNaoSeApaga) {
    escrever(pasta / "e", "abc");
    fs::create_hard_link(pasta / "e", pasta / "ligacao");
    fs::create_symlink("e", pasta / "simbolica");
    const std::vector<std::string> saidas = {"e", "./e", "ligacao", "simbolica",
                                             (pasta / "e").string()};
    for (const std::string& saida : saidas) {
        SCOPED_TRACE(saida);
        esperar(correr({"e", "3", saida}), 3, p.criar + saida + "\n");
        EXPECT_EQ(ler(pasta / "e"), "abc");
    }
    // Read through the link, it is still the same file.
    EXPECT_EQ(correr({"simbolica", "3", "e"}).estado, 3);
    EXPECT_EQ(ler(pasta / "e"), "abc");

    // One FIFO, or what standard input is as /dev/stdin, named twice: the run would hold the
    // write end it reads from and never end, and with no writer the input's open alone would
    // wait for ever. It is refused at once; an alarm ends a run that is not.
    ASSERT_EQ(mkfifo((pasta / "fifo").c_str(), 0600), 0);
    const struct {
        const char* nome;
        const char* saida;   // the same, spelled as given
        bool escritor;       // another process writes into the FIFO
        bool entradaNoFifo;  // standard input is the FIFO, else a pipe with a line in it
    } casos[] = {
        {"fifo", "fifo", true, false},
        {"fifo", "fifo", false, false},
        {"fifo", "./fifo", false, false},
        {"/dev/stdin", "/dev/stdin", false, false},
        {"/dev/stdin", "/dev/stdin", false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome + std::string(" and ") + caso.saida +
                     (caso.escritor ? ", a writer" : "") +
                     (caso.entradaNoFifo ? ", standard input the FIFO" : ""));
        std::unique_ptr<PontaDoFifo> escritor;
        if (caso.escritor) {
            escritor = std::make_unique<PontaDoFifo>(pasta / "fifo", std::string("abc\n"));
        }
        const std::string fifo = (pasta / "fifo").string();
        const Resultado r = pasta.correr(p.caminho, {caso.nome, "3", caso.saida}, "", [&] {
            int tubo[2];
            const int entrada = caso.entradaNoFifo ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            if (caso.entradaNoFifo ? entrada < 0 || dup2(entrada, 0) < 0
                                   : pipe(tubo) != 0 || write(tubo[1], "abc\n", 4) != 4 ||
                                         close(tubo[1]) != 0 || dup2(tubo[0], 0) < 0) {
                _exit(125);
            }
            alarm(10);
        });
        if (escritor) {
            escritor->terminar();
        }
        esperar(r, 3, p.criar + caso.saida + "\n");
    }
}

// An output that opens but cannot be emptied (a memfd sealed against shrinking, named through
// /proc/self/fd) is refused before a byte is written.
TEST_P(UmPrograma, saidaQueNaoSeEsvaziaFicaComoEstava) {
    escrever(pasta / "e", "abc");
    const int memoria = memfd_create("saida", MFD_ALLOW_SEALING);
    ASSERT_GE(memoria, 0);
    ASSERT_EQ(write(memoria, "antigo", 6), 6);
    ASSERT_EQ(fcntl(memoria, F_ADD_SEALS, F_SEAL_SHRINK), 0);
    const std::string nome = "/proc/self/fd/" + std::to_string(memoria);
    esperar(correr({"e", "3", nome}), 3, p.criar + nome + "\n");
    char bytes[16] = {};
    EXPECT_EQ(pread(memoria, bytes, sizeof bytes, 0), 6);
    EXPECT_EQ(std::string(bytes), "antigo");
    close(memoria);
}

// The output opens but cannot be made ready: its stream cannot be had (fdopen fails), or it
// cannot be emptied. Status 3, and what it held stays. A new or empty output is never
// emptied at all, so that a failing ftruncate does not touch it.
TEST_P(UmPrograma, saidaQueNaoSePreparaFicaComoEstava) {
    escrever(pasta / "e", "abc");
    const struct {
        const char* falha;
        const char* antes;  // what s holds before the run, or nullptr for no s
        int estado;
        std::string depois;
    } casos[] = {
        {"fdopen", "antigo", 3, "antigo"},
        {"fdopen", nullptr, 3, ""},
        {"ftruncate", "antigo", 3, "antigo"},
        {"ftruncate", nullptr, 0, rodar("abc", 3 * p.sentido)},
        {"ftruncate", "", 0, rodar("abc", 3 * p.sentido)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.falha + std::string(caso.antes == nullptr ? ", new output" : ", held ") +
                     (caso.antes == nullptr ? "" : caso.antes));
        fs::remove(pasta / "s");
        if (caso.antes != nullptr) {
            escrever(pasta / "s", caso.antes);
        }
        const Resultado r =
            pasta.correr(p.caminho, {"e", "3", "s"}, "", [&] { falharNoFilho(caso.falha); });
        esperar(r, caso.estado, caso.estado == 0 ? "" : p.criar + "s\n");
        EXPECT_EQ(ler(pasta / "s"), caso.depois);
    }
}

// Two files with the same inode number on two filesystems are two files: the second is the
// output. Two new tmpfs mounts, in a mount namespace of the run's own, give their first files
// the same number.
TEST_P(UmPrograma, oMesmoInodeNoutroSistemaEOutroFicheiro) {
    fs::create_directory(pasta / "um");
    fs::create_directory(pasta / "outro");
    // The topmost folder of the filesystem that holds the test's folder: made private, so that
    // nothing mounted under it shows outside the namespace.
    fs::path topo = pasta.caminho();
    struct stat dados = {};
    struct stat acima = {};
    while (topo.has_relative_path() && stat(topo.c_str(), &dados) == 0 &&
           stat(topo.parent_path().c_str(), &acima) == 0 && acima.st_dev == dados.st_dev) {
        topo = topo.parent_path();
    }
    constexpr int semMontagem = 124;
    constexpr int outrosNumeros = 123;
    const Resultado r = pasta.correr(p.caminho, {"um/e", "3", "outro/s"}, "", [&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, topo.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "um", "tmpfs", 0, nullptr) != 0 ||
            mount("tmpfs", "outro", "tmpfs", 0, nullptr) != 0) {
            _exit(semMontagem);
        }
        const int e = open("um/e", O_WRONLY | O_CREAT | O_EXCL, 0600);
        const int s = open("outro/s", O_WRONLY | O_CREAT | O_EXCL, 0600);
        struct stat de = {};
        struct stat ds = {};
        if (e < 0 || s < 0 || write(e, "abc", 3) != 3 || fstat(e, &de) != 0 || fstat(s, &ds) != 0 ||
            close(e) != 0 || close(s) != 0) {
            _exit(125);
        }
        if (de.st_ino != ds.st_ino || de.st_dev == ds.st_dev) {
            _exit(outrosNumeros);
        }
    });
    if (r.estado == semMontagem) {
        GTEST_SKIP() << "no mount namespace with two tmpfs mounts can be had here (as root, "
                        "outside a chroot of a folder that is no mount point, it can)";
    }
    if (r.estado == outrosNumeros) {
        GTEST_SKIP() << "this kernel gives the first files of two tmpfs mounts different inode "
                        "numbers";
    }
    esperar(r, 0);
}

// An input that cannot be opened for writing (immutable, or read-only to a user that is not
// root) is read all the same: it is opened for reading alone.
TEST_P(UmPrograma, entradaSoDeLeituraLeSe) {
    escrever(pasta / "e", "abc");
    const bool raiz = geteuid() == 0;
    if (raiz) {
        ASSERT_TRUE(marcar(pasta / "e", FS_IMMUTABLE_FL, true)) << "chattr +i";
    } else {
        fs::permissions(pasta / "e", fs::perms::owner_read);
    }
    const Resultado r = correr({"e", "3", "s"});
    if (raiz) {
        EXPECT_TRUE(marcar(pasta / "e", FS_IMMUTABLE_FL, false)) << "chattr -i";
    }
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(ler(pasta / "s"), rodar("abc", 3 * p.sentido));
}

// Started with hundreds of descriptors open, the program's own land far past 255.
TEST_P(UmPrograma, comMuitosDescritoresAbertos) {
    escrever(pasta / "e", "abc");
    const Resultado r = pasta.correr(p.caminho, {"e", "3", "s"}, "", [] {
        for (int fd = 3; fd < 300; ++fd) {
            if (dup2(0, fd) < 0) {
                _exit(125);
            }
        }
    });
    esperar(r, 0);
    EXPECT_EQ(ler(pasta / "s"), rodar("abc", 3 * p.sentido));
}

// A second process points the output's name at the input and away from it again, over and
// over, while the runs start: whichever file a run opens, the input is never emptied.
TEST_P(UmPrograma, nomeDaSaidaTrocadoAMeioNaoApagaAEntrada) {
    const std::string texto = "o ficheiro que se quer guardar\n";
    escrever(pasta / "e", texto);
    escrever(pasta / "outro", "");
    fs::create_symlink("outro", pasta / "s");
    std::atomic<bool> parar{false};
    std::thread trocador([&] {
        const std::string novo = (pasta / "s.novo").string();
        const std::string nome = (pasta / "s").string();
        for (unsigned i = 0; !parar; ++i) {
            static_cast<void>(unlink(novo.c_str()));
            if (symlink(i % 2 == 0 ? "e" : "outro", novo.c_str()) != 0 ||
                rename(novo.c_str(), nome.c_str()) != 0) {
                ADD_FAILURE() << "the name could not be swapped";
                return;
            }
        }
    });
    int cifrados = 0;
    int recusados = 0;
    // A few seconds, or longer where runs start slowly (an emulator, a loaded machine) until
    // both ends of the race have been met, but never past half a minute.
    const auto inicio = std::chrono::steady_clock::now();
    const auto passados = [&inicio] { return std::chrono::steady_clock::now() - inicio; };
    while (cifrados + recusados < 400 && passados() < std::chrono::seconds(30) &&
           (passados() < std::chrono::seconds(3) || cifrados < 5 || recusados < 5)) {
        const Resultado r = correr({"e", "3", "s"});
        if (ler(pasta / "e") != texto) {
            ADD_FAILURE() << "the input was damaged after " << cifrados + recusados << " runs";
            break;
        }
        if (r.estado == 0) {
            ++cifrados;
            EXPECT_EQ(ler(pasta / "outro"), rodar(texto, 3 * p.sentido));
        } else {
            ++recusados;
            esperar(r, 3, p.criar + "s\n");
        }
    }
    parar = true;
    trocador.join();
    // Both ends of the race were met, or the test proved nothing.
    EXPECT_GT(cifrados, 0);
    EXPECT_GT(recusados, 0);
}

// Standard output's reader has gone: the message is lost, the status is not.
TEST_P(UmPrograma, semLeitorDasMensagensOEstadoChegaNaMesma) {
    escrever(pasta / "e", "abc");
    const struct {
        std::vector<std::string> argumentos;
        int estado;
    } casos[] = {
        {{}, 1},
        {{"nao-existe", "3", "s"}, 2},
        {{"e", "3", "nao/existe"}, 3},
        {{"e", "3", "e"}, 3},
        {{"/proc/self/mem", "3", "s"}, 4},
        {{"e", "3", "/dev/full"}, 5},
    };
    for (const auto& caso : casos) {
        const Resultado r = pasta.correr(p.caminho, caso.argumentos, "", [] {
            int tubo[2];
            if (pipe(tubo) != 0 || close(tubo[0]) != 0 || dup2(tubo[1], 1) < 0) {
                _exit(125);
            }
        });
        EXPECT_EQ(r.sinal, 0) << caso.estado;
        EXPECT_EQ(r.estado, caso.estado);
    }
    EXPECT_EQ(ler(pasta / "e"), "abc");
}

// Standard output is one of the run's two files, open or not, a regular file or a pipe
// (/dev/stdout named, or the shell's redirection onto one of them): no message lands among the
// data or in the input, and the status alone tells. Standard output elsewhere still gets it.
TEST_P(UmPrograma, mensagemNuncaCaiNosDados) {
    std::string texto;
    while (texto.size() < 300000) {
        texto += "Era uma vez, em 1984, um ficheiro grande.\n";
    }
    const std::string limite = rodar(texto, 3 * p.sentido).substr(0, 5000);
    fs::create_directory(pasta / "pasta");
    constexpr int acrescentar = O_WRONLY | O_APPEND;  // >>
    constexpr int porCima = O_RDWR;                   // 1<>
    constexpr int esvaziar = O_WRONLY | O_TRUNC;      // >
    enum Condicao : std::uint8_t {
        nenhuma,
        entradaIlegivel,  // e cannot be read by the run
        saidaFechada,     // s cannot be opened for writing, though >> onto it can
        ecraIlegivel,     // fstat of standard output fails (an I/O error, a FUSE filesystem)
    };
    const struct {
        std::vector<std::string> argumentos;
        const char* ecra;  // the file standard output is: e, s, another file, or a FIFO read
        int modo;          // to its end
        Condicao condicao;
        rlim_t limite;  // a file-size limit, or 0 for none
        int estado;
        std::string e, s, noEcra;  // what the input, s and standard output's file then hold
    } casos[] = {
        {{"e", "3", "/dev/stdout"}, "e", acrescentar, nenhuma, 0, 3, texto, "antigo", texto},
        {{"e", "3", "/dev/stdout"}, "e", porCima, nenhuma, 0, 3, texto, "antigo", texto},
        {{"e", "3", "nao/existe"}, "e", acrescentar, nenhuma, 0, 3, texto, "antigo", texto},
        {{"/proc/self/mem", "3", "/dev/stdout"}, "s", esvaziar, nenhuma, 0, 4, texto, "", ""},
        {{"e", "3", "/dev/stdout"}, "s", esvaziar, nenhuma, 5000, 5, texto, limite, limite},
        {{"e", "3", "s"}, "s", acrescentar, nenhuma, 5000, 5, texto, limite, limite},
        {{"e", "3", "/dev/full"}, "e", acrescentar, nenhuma, 0, 5, texto, "antigo", texto},
        // Files the run never opened.
        {{"nao-existe", "3", "/dev/stdout"}, "s", esvaziar, nenhuma, 0, 2, texto, "", ""},
        {{"nao-existe", "3", "s"}, "s", acrescentar, nenhuma, 0, 2, texto, "antigo", "antigo"},
        {{"pasta", "3", "/dev/stdout"}, "s", acrescentar, nenhuma, 0, 2, texto, "antigo", "antigo"},
        {{"e", "3", "s"}, "e", acrescentar, entradaIlegivel, 0, 2, texto, "antigo", texto},
        {{"e", "3", "s"}, "s", acrescentar, saidaFechada, 0, 3, texto, "antigo", "antigo"},
        // Standard output that cannot be examined may be either file.
        {{"e", "3", "/dev/full"}, "e", acrescentar, ecraIlegivel, 0, 5, texto, "antigo", texto},
        {{"nao-existe", "3", "s"}, "s", acrescentar, ecraIlegivel, 0, 2, texto, "antigo", "antigo"},
        // Too few or too many arguments: no usage text into a file that one of them names.
        {{"e", "3"}, "e", acrescentar, nenhuma, 0, 1, texto, "antigo", texto},
        {{"e", "3", "s", "x"}, "s", acrescentar, nenhuma, 0, 1, texto, "antigo", "antigo"},
        {{"tubo"}, "tubo", O_WRONLY, nenhuma, 0, 1, texto, "antigo", ""},
        // A pipe: the reader gets no message among the data.
        {{"/proc/self/mem", "3", "/dev/stdout"},
         "tubo",
         O_WRONLY,
         nenhuma,
         0,
         4,
         texto,
         "antigo",
         ""},
        // Standard output that is neither file.
        {{"nao-existe", "3", "s"},
         "outro",
         acrescentar,
         nenhuma,
         0,
         2,
         texto,
         "antigo",
         p.abrir + "nao-existe\n"},
        {{"e", "3", "e"}, "outro", acrescentar, nenhuma, 0, 3, texto, "antigo", p.criar + "e\n"},
        {{"e", "3"}, "outro", acrescentar, nenhuma, 0, 1, texto, "antigo", p.uso},
    };
    for (const auto& caso : casos) {
        std::string contexto;
        for (const std::string& argumento : caso.argumentos) {
            contexto += argumento + " ";
        }
        SCOPED_TRACE(contexto +
                     (caso.modo == acrescentar ? ">> "
                      : caso.modo == porCima   ? "1<> "
                                               : "> ") +
                     caso.ecra);
        escrever(pasta / "e", texto);
        escrever(pasta / "s", "antigo");
        escrever(pasta / "outro", "");
        const std::string ecra = (pasta / caso.ecra).string();
        const bool tubo = caso.ecra == std::string("tubo");
        std::unique_ptr<PontaDoFifo> leitor;
        if (tubo) {
            leitor = std::make_unique<PontaDoFifo>(ecra);
        }
        const bool raiz = geteuid() == 0;
        if (caso.condicao == entradaIlegivel) {
            fs::permissions(pasta / "e", fs::perms::owner_write);
        }
        if (caso.condicao == saidaFechada && raiz) {
            ASSERT_TRUE(marcar(pasta / "s", FS_APPEND_FL, true)) << "chattr +a";
        }
        const Resultado r = pasta.correr(p.caminho, caso.argumentos, "", [&] {
            if (caso.condicao == ecraIlegivel) {
                falharNoFilho("fstat");
            }
            const int fd = open(ecra.c_str(), caso.modo);
            const rlimit l{caso.limite, caso.limite};
            if (fd < 0 || dup2(fd, 1) < 0 || close(fd) != 0 ||
                (caso.limite > 0 && setrlimit(RLIMIT_FSIZE, &l) != 0)) {
                _exit(125);
            }
            if (caso.condicao == entradaIlegivel && !semPoderSobreModos()) {
                _exit(125);
            }
            // Not root: no descriptor left for the output once the input is open.
            const int livre = open("/dev/null", O_RDONLY);
            const rlimit d{static_cast<rlim_t>(livre) + 1, static_cast<rlim_t>(livre) + 1};
            if (caso.condicao == saidaFechada && !raiz &&
                (livre < 0 || close(livre) != 0 || setrlimit(RLIMIT_NOFILE, &d) != 0)) {
                _exit(125);
            }
        });
        if (caso.condicao == saidaFechada && raiz) {
            EXPECT_TRUE(marcar(pasta / "s", FS_APPEND_FL, false)) << "chattr -a";
        }
        fs::permissions(pasta / "e", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(r.estado, caso.estado);
        EXPECT_TRUE(ler(pasta / "e") == caso.e) << "the input changed";
        EXPECT_TRUE(ler(pasta / "s") == caso.s) << "s holds other bytes";
        if (tubo) {
            leitor->terminar();
            EXPECT_EQ(leitor->lidos(), 0) << "the pipe's reader got bytes";
            fs::remove(ecra);
        } else {
            EXPECT_TRUE(ler(ecra) == caso.noEcra) << "standard output holds other bytes";
        }
    }
}

TEST_P(UmPrograma, saidaNovaTemOModoQueAUmaskDeixa) {
    escrever(pasta / "e", "abc");
    for (const mode_t mascara : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        fs::remove(pasta / "s");
        const Resultado r =
            pasta.correr(p.caminho, {"e", "3", "s"}, "", [mascara] { umask(mascara); });
        EXPECT_EQ(r.estado, 0);
        struct stat dados = {};
        ASSERT_EQ(stat((pasta / "s").c_str(), &dados), 0);
        EXPECT_EQ(dados.st_mode & 07777, 0666 & ~mascara) << mascara;
    }
}

TEST_P(UmPrograma, erroDeLeituraNaoPassaPorSucesso) {
    escrever(pasta / "s", "antigo");
    // Opening it works; reading its first page fails.
    esperar(correr({"/proc/self/mem", "3", "s"}), 4, p.ler + "/proc/self/mem\n");
    EXPECT_EQ(ler(pasta / "s"), "");
}

TEST_P(UmPrograma, erroDeEscritaNaoPassaPorSucesso) {
    // Small enough to fail only when the output is closed, or large enough to fail mid-loop.
    for (const std::size_t tamanho : {1UL, 100000UL}) {
        SCOPED_TRACE(tamanho);
        escrever(pasta / "e", std::string(tamanho, 'a'));
        esperar(correr({"e", "3", "/dev/full"}), 5, p.escrever + "/dev/full\n");
    }
}

TEST_P(UmPrograma, limiteDeTamanhoEUmErroDeEscrita) {
    std::string texto;
    while (texto.size() < 300000) {
        texto += "Era uma vez, em 1984, um ficheiro grande.\n";
    }
    escrever(pasta / "e", texto);
    // One limit on a buffer's edge, one inside a buffer.
    for (const rlim_t limite : {rlim_t{100} * 1024, rlim_t{5000}}) {
        const Resultado r = pasta.correr(p.caminho, {"e", "3", "s"}, "", [limite] {
            const rlimit l{limite, limite};
            if (setrlimit(RLIMIT_FSIZE, &l) != 0) {
                _exit(125);
            }
        });
        SCOPED_TRACE(limite);
        esperar(r, 5, p.escrever + "s\n");
        EXPECT_EQ(ler(pasta / "s"),
                  rodar(texto, 3 * p.sentido).substr(0, static_cast<std::size_t>(limite)));
    }
}

TEST_P(UmPrograma, leitorQueSaiTerminaPorSigpipe) {
    escrever(pasta / "e", std::string(1 << 20, 'a'));
    // The reader takes a few bytes and leaves while the program still has most to write.
    PontaDoFifo leitor(pasta / "tubo", off_t{PontaDoFifo::guardados});
    const Resultado r = correr({"e", "1", "tubo"});
    leitor.terminar();
    EXPECT_EQ(r.sinal, SIGPIPE);
    EXPECT_EQ(r.saida, "");
    ASSERT_GT(leitor.lidos(), 0);
    EXPECT_EQ(leitor.ultimos(),
              std::string(static_cast<std::size_t>(leitor.lidos()), p.sentido > 0 ? 'b' : 'z'));
}

// Regular files go through in blocks of at least 128 KiB: a few MiB take a few dozen reads and
// as many writes, not the thousands of the C library's usual 4 KiB. What starting the program
// costs (the dynamic loader's calls, an emulator's or a sanitizer's) is an empty input's count.
TEST_P(UmPrograma, ficheiroRegularEmBlocosGrandes) {
    constexpr std::size_t tamanho = std::size_t{8} << 20;
    const std::string texto(tamanho, 'a');
    escrever(pasta / "e", texto);
    escrever(pasta / "vazio", "");
    struct stat dados = {};
    ASSERT_EQ(stat((pasta / "e").c_str(), &dados), 0);
    const long blocos = static_cast<long>(
        tamanho / std::max(std::size_t{128} << 10, static_cast<std::size_t>(dados.st_blksize)));
    // The fewest calls of three runs each: what a runtime around the program adds (a sanitizer's
    // leak check at exit, say) varies with the machine's load, and only ever adds calls.
    const auto menos = [this](const std::vector<std::string>& argumentos) {
        Resultado menor = correr(argumentos);
        for (int vez = 1; vez < 3; ++vez) {
            const Resultado outra = correr(argumentos);
            menor.leituras = std::min(menor.leituras, outra.leituras);
            menor.escritas = std::min(menor.escritas, outra.escritas);
        }
        return menor;
    };
    const Resultado vazio = menos({"vazio", "3", "s"});
    const Resultado r = menos({"e", "3", "s"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_TRUE(ler(pasta / "s") == rodar(texto, 3 * p.sentido));
    ASSERT_GE(vazio.leituras, 0);
    ASSERT_GE(vazio.escritas, 0);
    EXPECT_GE(r.leituras - vazio.leituras, blocos);
    EXPECT_LE(r.leituras - vazio.leituras, blocos + 8);
    EXPECT_GE(r.escritas - vazio.escritas, blocos);
    EXPECT_LE(r.escritas - vazio.escritas, blocos + 8);
}

// On a terminal each line comes back as soon as it is typed, not when the input ends.
TEST_P(UmPrograma, noTerminalCadaLinhaVoltaLogo) {
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char* nome =
        mestre >= 0 && grantpt(mestre) == 0 && unlockpt(mestre) == 0 ? ptsname(mestre) : nullptr;
    const int terminal = nome == nullptr ? -1 : open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        GTEST_SKIP() << "no pseudo-terminal can be had here";
    }
    // What is typed is not echoed, and line ends are not translated.
    termios modo = {};
    ASSERT_EQ(tcgetattr(terminal, &modo), 0);
    modo.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    modo.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &modo), 0);
    Resultado r{};
    std::thread corrida([&] {
        r = pasta.correr(p.caminho, {"/dev/stdin", "3", "/dev/stdout"}, "", [terminal] {
            if (dup2(terminal, 0) < 0 || dup2(terminal, 1) < 0) {
                _exit(125);
            }
        });
    });
    ASSERT_EQ(write(mestre, "abc\n", 4), 4);
    std::string linha;
    pollfd espera{mestre, POLLIN, 0};
    char bytes[64];
    while (linha.size() < 4 && poll(&espera, 1, 30000) == 1) {
        const ssize_t n = read(mestre, bytes, sizeof bytes);
        if (n <= 0) {
            break;
        }
        linha.append(bytes, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(linha, rodar("abc\n", 3 * p.sentido)) << "the line did not come back at once";
    const char fim = static_cast<char>(modo.c_cc[VEOF]);  // Ctrl-D: the input ends
    EXPECT_EQ(write(mestre, &fim, 1), 1);
    corrida.join();
    EXPECT_EQ(r.estado, 0);
    close(terminal);
    close(mestre);
}

// Past 2 GiB, where a 32-bit file offset ends: a sparse input, and the output read from a FIFO
// and counted there, so that little real disk is used.
TEST_P(UmPrograma, ficheiroAlemDos2GiB) {
    constexpr off_t tamanho = (off_t{1} << 31) + 5;
    const std::string fim = "abxyz";
    {
        const int fd = open((pasta / "grande").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, fim.data(), fim.size(), tamanho - 5), 5);
        ASSERT_EQ(close(fd), 0);
    }
    PontaDoFifo leitor(pasta / "tubo");
    const Resultado r = correr({"grande", "3", "tubo"});
    leitor.terminar();
    esperar(r, 0);
    EXPECT_EQ(leitor.lidos(), tamanho);
    EXPECT_EQ(leitor.ultimos(),
              rodar(std::string(PontaDoFifo::guardados - fim.size(), '\0') + fim, 3 * p.sentido));
}

// Standard input a pipe, named /dev/stdin, and a FIFO that another process writes into: each
// is read to its end.
TEST_P(UmPrograma, tuboEFifoComoEntradaLeemSeAteAoFim) {
    const std::string texto = "Era uma vez um tubo.\n";
    const Resultado r = pasta.correr(p.caminho, {"/dev/stdin", "3", "s"}, "", [&texto] {
        int tubo[2];
        if (pipe(tubo) != 0 ||
            write(tubo[1], texto.data(), texto.size()) != static_cast<ssize_t>(texto.size()) ||
            close(tubo[1]) != 0 || dup2(tubo[0], 0) < 0) {
            _exit(125);
        }
    });
    esperar(r, 0);
    EXPECT_EQ(ler(pasta / "s"), rodar(texto, 3 * p.sentido));

    ASSERT_EQ(mkfifo((pasta / "fifo").c_str(), 0600), 0);
    PontaDoFifo escritor(pasta / "fifo", texto);
    const Resultado f = correr({"fifo", "3", "t"});
    escritor.terminar();
    esperar(f, 0);
    EXPECT_EQ(ler(pasta / "t"), rodar(texto, 3 * p.sentido));
}

// Standard output opened in a folder that the run cannot search, as a shell of another user
// opens it: whether it is one of the files named cannot be told, so nothing is written into
// it, a regular file or a named FIFO, and the status alone tells. Standard output an unnamed
// pipe gets the message all the same.
TEST_P(UmPrograma, semMensagemNoQueNaoSeExamina) {
    escrever(pasta / "e", "abc");
    fs::create_directory(pasta / "priv");
    const struct {
        std::vector<std::string> argumentos;
        const char* ecra;  // the file in priv that standard output is, unless a pipe
        int estado;
        std::string mensagem;
    } casos[] = {
        {{"e", "3", "priv/out.txt"}, "priv/out.txt", 3, p.criar + "priv/out.txt\n"},
        {{"priv/in.txt", "3", "s"}, "priv/in.txt", 2, p.abrir + "priv/in.txt\n"},
        {{"x", "priv/a.txt"}, "priv/a.txt", 1, p.uso},
    };
    enum Ecra : std::uint8_t { ficheiro, tubo, fifo };
    for (const auto& caso : casos) {
        for (const Ecra tipo : {ficheiro, tubo, fifo}) {
            SCOPED_TRACE(std::string(caso.ecra) + (tipo == tubo ? ", a pipe" : "") +
                         (tipo == fifo ? ", a FIFO" : ""));
            const fs::path nome = pasta / caso.ecra;
            fs::remove(nome);
            int ecra[2] = {-1, -1};  // what the test reads, and the program's standard output
            if (tipo == tubo) {
                ASSERT_EQ(pipe2(ecra, O_CLOEXEC), 0);
            } else if (tipo == fifo) {
                ASSERT_EQ(mkfifo(nome.c_str(), 0600), 0);
                ecra[0] = open(nome.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                ecra[1] = open(nome.c_str(), O_WRONLY | O_CLOEXEC);
            } else {
                escrever(nome, "DATA\n");
                ecra[1] = open(nome.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            }
            ASSERT_GE(ecra[1], 0);
            fs::permissions(pasta / "priv", fs::perms::none);
            const Resultado r = pasta.correr(p.caminho, caso.argumentos, "", [&ecra] {
                if (dup2(ecra[1], 1) < 0 || !semPoderSobreModos()) {
                    _exit(125);
                }
            });
            fs::permissions(pasta / "priv", fs::perms::owner_all);
            close(ecra[1]);
            if (tipo == ficheiro) {
                EXPECT_EQ(ler(nome), "DATA\n");
            } else {
                EXPECT_EQ(lerAteAoFim(ecra[0]), tipo == tubo ? caso.mensagem : "");
                close(ecra[0]);
            }
            EXPECT_EQ(r.estado, caso.estado);
        }
    }
    EXPECT_EQ(ler(pasta / "e"), "abc");
    EXPECT_FALSE(fs::exists(pasta / "s"));
}

// The run's own standard output as its input would never end, the run holding its write end;
// its own standard input as its output would swallow the bytes, or wait for ever once that
// pipe is full. Either is refused at once: no message into the pipe or FIFO, which is one of
// the run's files; an alarm ends a run that is not.
TEST_P(UmPrograma, osSeusFluxosNaoSaoFicheiros) {
    std::string grande;
    while (grande.size() < 300000) {
        grande += "Era uma vez, em 1984, um ficheiro grande.\n";
    }
    ASSERT_EQ(mkfifo((pasta / "fifo").c_str(), 0600), 0);
    enum Fluxos : std::uint8_t {
        ecraTubo,     // standard output a pipe whose read end the test holds
        ecraFifo,     // standard output the FIFO, its reader the test
        umTubo,       // standard input and output the two ends of one pipe
        entradaTubo,  // standard input a pipe with nothing in it and no writer
    };
    const struct {
        std::vector<std::string> argumentos;
        Fluxos fluxos;
        const std::string* conteudo;  // what e holds
        int estado;
        std::string mensagem;  // what standard output's file gets, when no pipe
    } casos[] = {
        {{"/dev/stdout", "3", "s"}, ecraTubo, nullptr, 2, ""},
        {{"fifo", "3", "s"}, ecraFifo, nullptr, 2, ""},
        {{"/dev/stdin", "3", "s"}, umTubo, nullptr, 2, ""},
        {{"e", "3", "/dev/stdin"}, entradaTubo, nullptr, 3, p.criar + "/dev/stdin\n"},
        {{"e", "3", "/dev/stdin"}, entradaTubo, &grande, 3, p.criar + "/dev/stdin\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos[0] + " " + caso.argumentos[2] + ", case " +
                     std::to_string(&caso - casos));
        escrever(pasta / "e", caso.conteudo == nullptr ? "abc" : *caso.conteudo);
        int tubo[2] = {-1, -1};
        if (caso.fluxos == ecraFifo) {
            tubo[0] = open((pasta / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            tubo[1] = open((pasta / "fifo").c_str(), O_WRONLY | O_CLOEXEC);
        } else {
            ASSERT_EQ(pipe2(tubo, O_CLOEXEC | O_NONBLOCK), 0);
        }
        ASSERT_GE(tubo[1], 0);
        const Fluxos fluxos = caso.fluxos;
        const Resultado r = pasta.correr(p.caminho, caso.argumentos, "", [&tubo, fluxos] {
            const bool entrada = fluxos == umTubo || fluxos == entradaTubo;
            if ((fluxos != entradaTubo && dup2(tubo[1], 1) < 0) ||
                (entrada && dup2(tubo[0], 0) < 0) || (entrada && fcntl(0, F_SETFL, 0) != 0) ||
                (fluxos == entradaTubo && close(tubo[1]) != 0)) {
                _exit(125);
            }
            alarm(10);
        });
        close(tubo[1]);
        esperar(r, caso.estado, caso.mensagem);
        EXPECT_EQ(lerAteAoFim(tubo[0]), "") << "the pipe got bytes";
        close(tubo[0]);
        EXPECT_TRUE(ler(pasta / "e") == (caso.conteudo == nullptr ? "abc" : *caso.conteudo));
        EXPECT_FALSE(fs::exists(pasta / "s"));
    }
    // A regular file stays a file both ways: standard input's, named, is the output.
    escrever(pasta / "e", "abc");
    escrever(pasta / "f", "antigo");
    const Resultado r = pasta.correr(p.caminho, {"e", "3", "/dev/stdin"}, "", [this] {
        const int f = open((pasta / "f").c_str(), O_RDONLY);
        if (f < 0 || dup2(f, 0) < 0) {
            _exit(125);
        }
    });
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(ler(pasta / "f"), rodar("abc", 3 * p.sentido));
}

// One file seen through an overlay mount and through its upper layer has one inode number on
// two devices: as both files it is refused, and stays whole; two files there go through. The
// test lives in a mount namespace of its own, as root, where an overlay can be mounted.
TEST_P(UmPrograma, umFicheiroSobrepostoEUmSo) {
    const fs::path ov = pasta / "ov";
    fs::create_directory(ov);
    const std::string camadas = "lowerdir=" + (ov / "baixo").string() +
                                ",upperdir=" + (ov / "cima").string() +
                                ",workdir=" + (ov / "obra").string();
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", ov.c_str(), "tmpfs", 0, nullptr) != 0) {
        GTEST_SKIP() << "no mount namespace of its own here (as root, in a process with one "
                        "thread, it can be had)";
    }
    for (const char* camada : {"baixo", "cima", "obra", "junto"}) {
        fs::create_directory(ov / camada);
    }
    if (mount("overlay", (ov / "junto").c_str(), "overlay", 0, camadas.c_str()) != 0) {
        const int erro = errno;
        umount2(ov.c_str(), MNT_DETACH);
        GTEST_SKIP() << "no overlay can be mounted here: " << std::strerror(erro);
    }
    escrever(ov / "cima/f", "abc");
    escrever(ov / "cima/g", "antigo");
    const struct {
        const char* entrada;
        const char* saida;
        int estado;
    } casos[] = {
        {"ov/cima/f", "ov/junto/f", 3},
        {"ov/junto/f", "ov/cima/f", 3},
        {"ov/junto/f", "ov/junto/g", 0},
        {"ov/cima/f", "ov/junto/g", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.entrada) + " " + caso.saida);
        esperar(correr({caso.entrada, "3", caso.saida}), caso.estado,
                caso.estado == 0 ? "" : p.criar + caso.saida + "\n");
        EXPECT_EQ(ler(ov / "cima/f"), "abc");
        if (caso.estado == 0) {
            EXPECT_EQ(ler(ov / "junto/g"), rodar("abc", 3 * p.sentido));
        }
    }
    EXPECT_EQ(umount2((ov / "junto").c_str(), MNT_DETACH), 0);
    EXPECT_EQ(umount2(ov.c_str(), MNT_DETACH), 0);
}

// Standard output a socket, as a network service has it: named as the output or the input, or as
// both with standard input the same socket, it gets no message; the message of a run whose files
// it is not reaches it.
TEST_P(UmPrograma, tomadaComoEcra) {
    escrever(pasta / "e", "abc");
    const struct {
        std::vector<std::string> argumentos;
        bool entradaNaTomada;  // standard input is the same socket
        int estado;
        std::string mensagem;
    } casos[] = {
        {{"e", "3", "/dev/stdout"}, false, 3, ""},
        {{"/dev/stdout", "3", "o.txt"}, false, 2, ""},
        {{"/dev/stdin", "3", "/dev/stdout"}, true, 3, ""},
        {{"nada", "3", "o.txt"}, false, 2, p.abrir + "nada\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos[0] + " " + caso.argumentos[2]);
        int tomada[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tomada), 0);
        const Resultado r = pasta.correr(p.caminho, caso.argumentos, "", [&] {
            if (dup2(tomada[1], 1) < 0 || (caso.entradaNaTomada && dup2(tomada[1], 0) < 0)) {
                _exit(125);
            }
        });
        close(tomada[1]);
        EXPECT_EQ(lerAteAoFim(tomada[0]), caso.mensagem);
        close(tomada[0]);
        EXPECT_EQ(r.estado, caso.estado);
    }
    EXPECT_EQ(ler(pasta / "e"), "abc");
    EXPECT_FALSE(fs::exists(pasta / "o.txt"));
}

TEST_P(UmPrograma, umHifenEUmFicheiro) {
    escrever(pasta / "-", "abc");
    EXPECT_EQ(correr({"-", "1", "s"}).estado, 0);
    EXPECT_EQ(ler(pasta / "s"), rodar("abc", p.sentido));
    EXPECT_EQ(correr({"s", "1", "-"}).estado, 0);
    EXPECT_EQ(ler(pasta / "-"), rodar("abc", 2 * p.sentido));
}

INSTANTIATE_TEST_SUITE_P(Programas, UmPrograma, ::testing::Values(velarim, revelim),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(IdaEVolta, revelimDesfazVelarimByteAByte) {
    Pasta pasta;
    // Every byte value, 0xFF well before the end, and a random file many buffers long.
    std::string dados = todosOsBytes() + todosOsBytes() + "\377\377depois\n";
    std::mt19937 gerador(20261222);  // the same file each run
    std::uniform_int_distribution<int> byte(0, 255);
    std::string aleatorio(1 << 20, '\0');
    std::generate(aleatorio.begin(), aleatorio.end(),
                  [&] { return static_cast<char>(byte(gerador)); });
    for (const std::string& original : {dados, aleatorio}) {
        escrever(pasta / "original", original);
        for (const char* chave :
             {"13", "-27", "2147483647", "-2147483648", "99999999999999999999"}) {
            ASSERT_EQ(pasta.correr(VELARIM, {"original", chave, "cifrado"}).estado, 0) << chave;
            ASSERT_EQ(pasta.correr(REVELIM, {"cifrado", chave, "decifrado"}).estado, 0) << chave;
            const std::string cifrado = ler(pasta / "cifrado");
            ASSERT_EQ(cifrado.size(), original.size()) << chave;
            EXPECT_EQ(ler(pasta / "decifrado"), original) << chave;
            for (std::size_t i = 0; i < original.size(); ++i) {
                const bool letra = original[i] >= 'a' && original[i] <= 'z';
                ASSERT_EQ(letra, cifrado[i] >= 'a' && cifrado[i] <= 'z') << chave << " " << i;
                if (!letra) {
                    ASSERT_EQ(cifrado[i], original[i]) << chave << " " << i;
                }
            }
        }
    }
}

}  // namespace
