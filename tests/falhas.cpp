// SPDX-License-Identifier: MIT
// Preloaded into a program by the programs' tests, to make the one call fail that
// TROCALHAS_FALHA names, with EIO or no stream: "fstat N" (of descriptor N alone), "fdopen" (of
// a stream for writing alone), "ftruncate" or "pipe". Every other call goes to the C library as it
// is. No system header declares these here, so that each may be defined by every name a program can
// call it by: 64-bit file offsets and 64-bit time give them other names on 32-bit systems.
#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// What TROCALHAS_FALHA names; "" where it names nothing.
const char* pedida() {
    const char* falha = std::getenv("TROCALHAS_FALHA");
    return falha != nullptr ? falha : "";
}

bool falhar(const char* chamada) { return std::strcmp(pedida(), chamada) == 0; }

// The C library's own function of that name.
template <typename Funcao>
Funcao original(const char* nome) {
    return reinterpret_cast<Funcao>(dlsym(RTLD_NEXT, nome));
}

int examinar(const char* nome, int fd, void* atributos) {
    const char* falha = pedida();
    if (std::strncmp(falha, "fstat ", 6) == 0 && std::strtol(falha + 6, nullptr, 10) == fd) {
        errno = EIO;
        return -1;
    }
    return original<int (*)(int, void*)>(nome)(fd, atributos);
}

template <typename Tamanho>
int encurtar(const char* nome, int fd, Tamanho tamanho) {
    if (falhar("ftruncate")) {
        errno = EIO;
        return -1;
    }
    return original<int (*)(int, Tamanho)>(nome)(fd, tamanho);
}

}  // namespace

extern "C" {
int fstat(int fd, void* atributos);
int fstat64(int fd, void* atributos);
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the C library's name
int __fstat64_time64(int fd, void* atributos);
int ftruncate(int fd, long tamanho);
int ftruncate64(int fd, std::int64_t tamanho);
void* fdopen(int fd, const char* modo);
int pipe(int* fds);

int fstat(int fd, void* atributos) { return examinar("fstat", fd, atributos); }
int fstat64(int fd, void* atributos) { return examinar("fstat64", fd, atributos); }
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
int __fstat64_time64(int fd, void* atributos) {
    return examinar("__fstat64_time64", fd, atributos);
}
int ftruncate(int fd, long tamanho) { return encurtar("ftruncate", fd, tamanho); }
int ftruncate64(int fd, std::int64_t tamanho) { return encurtar("ftruncate64", fd, tamanho); }
void* fdopen(int fd, const char* modo) {
    if (modo[0] == 'w' && falhar("fdopen")) {
        errno = EIO;
        return nullptr;
    }
    return original<void* (*)(int, const char*)>("fdopen")(fd, modo);
}
int pipe(int* fds) {
    if (falhar("pipe")) {
        errno = EIO;
        return -1;
    }
    return original<int (*)(int*)>("pipe")(fds);
}
}
