#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""velarim and revelim run as real processes on files in a temporary folder.

The programs are those of VELARIM and REVELIM; FALHAS is the library preloaded into them to make
one call fail; EMULADOR, when set, the emulator that starts programs built for another
architecture, which takes the name to give the program after -0, as qemu-user does; CHATTR,
BINDFS and FUSE_OVERLAYFS those programs, which root's tests use; SANITIZADO TRUE when the
programs run under a sanitizer.
python3 programas_testes.py [Velarim.testX ...] runs them; --lista names each test.
"""
import ctypes
import fcntl
import os
import random
import resource
import select
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
from pathlib import Path
from typing import NamedTuple

VELARIM, REVELIM, FALHAS, CHATTR, BINDFS, FUSE_OVERLAYFS = (
    os.environ.get(v, "") for v in ("VELARIM", "REVELIM", "FALHAS", "CHATTR", "BINDFS",
                                    "FUSE_OVERLAYFS"))
EMULADOR = shlex.split(os.environ.get("EMULADOR", ""))
SANITIZADO = os.environ.get("SANITIZADO") == "TRUE"
LIBC = ctypes.CDLL(None, use_errno=True)
LETRAS = b"abcdefghijklmnopqrstuvwxyz"
TODOS_OS_BYTES = bytes(range(256))
GRANDE = b"Era uma vez, em 1984, um ficheiro grande.\n" * 7143  # past 300 KB
RAIZ = os.geteuid() == 0


def rodar(texto, k):
    """The rotation worked out apart from the library: each of a..z moved by k."""
    k %= 26
    return texto.translate(bytes.maketrans(LETRAS, LETRAS[k:] + LETRAS[:k]))


def aviso(texto, nome):
    """A program's message about the file nome."""
    return texto + os.fsencode(nome) + b"\n"


class Resultado(NamedTuple):
    estado: int  # the exit status, or minus the signal that ended the run
    saida: bytes  # what went to standard output, when the test did not give it
    leituras: int  # the read and write calls the process made, as its /proc/PID/io counts
    escritas: int  # them (an emulator's own among them)


def sem_poder_sobre_modos():
    """In the child, just before the program starts, as root: the program keeps to files' modes
    like any other user, since root may no longer override them (PR_CAPBSET_DROP of
    CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH)."""
    if RAIZ and (LIBC.prctl(24, 1, 0, 0, 0) != 0 or LIBC.prctl(24, 2, 0, 0, 0) != 0):
        os._exit(125)


SEM_MONTAGEM = 124  # the status of a child that could not mount what the test asked for


def sem_proc():
    """In the child, just before the program starts, as root: /proc hidden under an empty
    tmpfs, in a mount namespace of the child's own."""
    privado = 0x4000 | 0x40000  # MS_REC | MS_PRIVATE
    if (LIBC.unshare(0x20000) != 0 or LIBC.mount(None, b"/proc", None, privado, None) != 0 or
            LIBC.mount(b"tmpfs", b"/proc", b"tmpfs", 0, None) != 0):
        os._exit(SEM_MONTAGEM)


def limitar(recurso, n):
    """What the child runs to give the program a limit of n on the resource."""
    return lambda: resource.setrlimit(recurso, (n, n))


def montagens_suas(pasta):
    """A mount namespace of the caller's own, as root, where the topmost folder of the
    filesystem that holds pasta is private, so that nothing mounted under it shows outside:
    True when it could be had. A chroot of a folder that is no mount point has that folder
    alone for its root, which cannot be made private; its filesystems mounted inside can."""
    topo = Path(pasta).absolute()
    while topo.parent != topo and topo.parent.stat().st_dev == topo.stat().st_dev:
        topo = topo.parent
    privado = 0x4000 | 0x40000  # MS_REC | MS_PRIVATE
    return LIBC.unshare(0x20000) == 0 and LIBC.mount(None, bytes(topo), None, privado, None) == 0


def ler_o_que_ha(fd, esperado=b""):
    """What a pipe, FIFO or terminal end open without blocking holds: a terminal hands its
    bytes on a moment after the writer is gone, so those expected are waited for."""
    lido = b""
    while len(lido) < len(esperado) and select.select([fd], [], [], 30)[0]:
        lido += os.read(fd, 4096)
    try:
        return lido + os.read(fd, 4096)
    except BlockingIOError:
        return lido


def tubo_com(texto):
    """The read end of a pipe that holds texto and whose writer has gone."""
    leitura, escrita = os.pipe()
    os.write(escrita, texto)
    os.close(escrita)
    return leitura


def marcar(caminho, marca):
    """chattr, as root, on most Linux filesystems, tmpfs among them: True when it was done.
    Without chattr the test is left out, and the configure's test naming e2fsprogs fails."""
    if not CHATTR:
        raise unittest.SkipTest("chattr is missing: apt-get install --no-install-recommends "
                                "e2fsprogs")
    return subprocess.run([CHATTR, marca, caminho], check=False).returncode == 0


class Programa(NamedTuple):
    caminho: str
    sentido: int  # +1 moves letters forward by the key, -1 back
    uso: bytes
    abrir: bytes
    criar: bytes
    ler: bytes
    escrever: bytes


# velarim speaks UTF-8, revelim ISO-8859-1.
VELARIM_P = Programa(
    VELARIM, +1, "\nUtilização: velarim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n".encode(),
    "Impossível abrir o ficheiro ".encode(), "Impossível criar o ficheiro ".encode(),
    "Impossível ler o ficheiro ".encode(), "Impossível escrever o ficheiro ".encode())
REVELIM_P = Programa(
    REVELIM, -1, b"\nUtiliza\347ao: revelim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
    b"Imposs\355vel abrir o ficheiro ", b"Impossivel criar o ficheiro ",
    b"Imposs\355vel ler o ficheiro ", b"Imposs\355vel escrever o ficheiro ")


class Pasta(unittest.TestCase):
    """A test in a new folder of its own, which runs the programs there."""

    def setUp(self):
        self.pasta = Path(tempfile.mkdtemp(prefix="trocalhas-"))
        self.addCleanup(shutil.rmtree, self.pasta, True)

    def correr(self, programa, argumentos, nome=None, stdin=subprocess.DEVNULL, stdout=None,
               falha=None, antes=None, fds=(), umask=-1, espera=60):
        """Runs the program in the folder, standard input empty unless given, standard output
        caught unless given, SIGPIPE as a shell leaves it. falha: the call the preloaded library
        makes fail; antes: what the child runs just before the program starts. A run that has
        not ended after espera seconds is killed."""
        palavras, executavel = [nome or programa] + argumentos, programa
        if EMULADOR:
            palavras, executavel = EMULADOR + ["-0", nome or programa, programa] + argumentos, None
        ambiente = dict(os.environ)
        if falha:
            # Under an emulator the emulator passes it on to the program, so that the emulator
            # itself, a program of this machine, does not load it.
            ambiente["TROCALHAS_FALHA"] = falha
            ambiente.update({"QEMU_SET_ENV": "LD_PRELOAD=" + FALHAS} if EMULADOR
                            else {"LD_PRELOAD": FALHAS})
        with tempfile.TemporaryFile() as saida, tempfile.TemporaryFile() as erro:
            filho = subprocess.Popen(palavras, executable=executavel, cwd=self.pasta, stdin=stdin,
                                     stdout=saida if stdout is None else stdout, stderr=erro,
                                     env=ambiente, preexec_fn=antes, pass_fds=fds, umask=umask)
            pronto = os.pidfd_open(filho.pid)
            if not select.select([pronto], [], [], espera)[0]:
                filho.kill()
            os.close(pronto)
            # Ended but not yet reaped, the process still has its counts.
            os.waitid(os.P_PID, filho.pid, os.WEXITED | os.WNOWAIT)
            io = dict(linha.split(": ") for linha in
                      Path(f"/proc/{filho.pid}/io").read_text().splitlines())
            filho.wait()
            saida.seek(0)
            erro.seek(0)
            self.assertEqual(erro.read(), b"", "nothing ever goes to standard error")
            return Resultado(filho.returncode, saida.read(), int(io["syscr"]), int(io["syscw"]))

    def ao_lado(self, comando, *argumentos):
        """sh runs comando, $0, $1, ... the arguments, in the folder beside the run: a FIFO's
        other end. Killed with what it started, if it is still there, when the test ends: a
        run that never met it leaves it waiting."""
        processo = subprocess.Popen(["sh", "-c", comando, *argumentos], cwd=self.pasta,
                                    start_new_session=True)

        def parar():
            if processo.poll() is None:
                os.killpg(processo.pid, signal.SIGKILL)
                processo.wait()

        self.addCleanup(parar)
        return processo

    def pontas(self, tipo, nome="fifo"):
        """The test's end and the run's end of a standard stream of kind tipo; the test's never
        waits on reading. "tubo" a pipe, read by the test; "tomada" a socket; "escuta" one
        connected to a socket that listens at nome, the test's end the one it accepted; "terminal" a
        pseudo-terminal that neither echoes nor translates line ends; "fifo" the FIFO nome,
        made if need be and read by the test before the run opens it, so that no open waits;
        "fifo<>" that FIFO open both ways on one descriptor, as a shell's <> opens it."""
        fifo = self.pasta / nome
        if tipo.startswith("fifo") and not fifo.exists():
            os.mkfifo(fifo, 0o600)
        if tipo == "tubo":
            nossa, dela = os.pipe()
        elif tipo == "tomada":
            nosso, dele = socket.socketpair()
            nossa, dela = nosso.detach(), dele.detach()
        elif tipo == "escuta":
            with socket.socket(socket.AF_UNIX) as escuta:
                escuta.bind(str(self.pasta / nome))
                escuta.listen()
                dele = socket.socket(socket.AF_UNIX)
                dele.connect(str(self.pasta / nome))
                nossa, dela = escuta.accept()[0].detach(), dele.detach()
        elif tipo == "terminal":
            try:
                nossa, dela = os.openpty()
            except OSError:
                self.skipTest("no pseudo-terminal can be had here")
            modo = termios.tcgetattr(dela)
            modo[1] &= ~termios.OPOST
            modo[3] &= ~termios.ECHO
            termios.tcsetattr(dela, termios.TCSANOW, modo)
        elif tipo == "fifo":
            nossa = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            dela = os.open(fifo, os.O_WRONLY)
        else:
            nossa = dela = os.open(fifo, os.O_RDWR)
        os.set_blocking(nossa, False)
        return nossa, dela

    def esperar(self, r, estado, mensagem=b""):
        """The run ended by itself with estado, standard output holding mensagem alone."""
        self.assertEqual((r.estado, r.saida), (estado, mensagem))

    def escrever(self, nome, conteudo):
        (self.pasta / nome).write_bytes(conteudo)

    def ler(self, nome):
        return (self.pasta / nome).read_bytes()


class UmPrograma:
    """The tests of each program, which Velarim and Revelim run."""

    p = VELARIM_P

    def corre(self, *argumentos, **como):
        return self.correr(self.p.caminho, list(argumentos), **como)

    def cifrado(self, texto):
        """texto as the program makes it with key 3."""
        return rodar(texto, 3 * self.p.sentido)

    def testContagemErradaDeArgumentosDaOUsoEMaisNada(self):
        self.escrever("e", b"abc")
        self.escrever("s", b"antigo")
        for argumentos in ([], ["e"], ["e", "3"], ["e", "3", "s", "x"], ["e", "3", "s", "x", "y"],
                           ["x"] * 500):
            with self.subTest(len(argumentos)):
                self.esperar(self.corre(*argumentos), 1, self.p.uso)
        self.assertEqual((self.ler("e"), self.ler("s")), (b"abc", b"antigo"))
        self.assertEqual(self.corre("e", "novo").estado, 1)
        self.assertFalse((self.pasta / "novo").exists())
        # The usage names the program whatever name it was started under.
        self.assertEqual(self.corre(nome="outro-nome").saida, self.p.uso)

    # The key's reading is the unit tests'; here, that the second argument is what reaches it,
    # over every byte value and a random file many buffers long. Each program's exact output
    # for a key makes the other undo it byte for byte.
    def testAChaveEOSegundoArgumento(self):
        texto = TODOS_OS_BYTES * 2 + random.Random(20261222).randbytes(1 << 20)
        self.escrever("e", texto)
        for chave, k in (("abc", 0), ("  -3xyz", -3), ("13", 13), ("2147483647", 2147483647),
                         ("-2147483648", -2147483648), ("-99999999999999999999", -21)):
            with self.subTest(chave):
                self.esperar(self.corre("e", chave, "s"), 0)
                self.assertEqual(self.ler("s"), rodar(texto, self.p.sentido * k))

    # What the output then holds: the new bytes alone, over no output, one of a single byte, one
    # longer than the input; a new one gets the mode the umask leaves. When its stream cannot be
    # had (fdopen fails) or it cannot be emptied: status 3, and what it held stays. A new or
    # empty output is never emptied at all, so that a failing ftruncate does not touch it.
    def testSaidaFicaSoComOsBytesNovos(self):
        for entrada, antes, falha, mascara, estado in (
                (b"", None, None, 0o22, 0), (b"", b"x", None, -1, 0),
                (b"", b"conteudo antigo", None, -1, 0), (b"ab", b"q" * 10000, None, -1, 0),
                (b"abc", None, None, 0o77, 0), (b"abc", None, None, 0, 0),
                (b"abc", b"antigo", "fdopen", -1, 3), (b"abc", None, "fdopen", -1, 3),
                (b"abc", b"antigo", "ftruncate", -1, 3), (b"abc", None, "ftruncate", -1, 0),
                (b"abc", b"", "ftruncate", -1, 0)):
            with self.subTest(entrada=entrada, antes=antes, falha=falha, umask=oct(mascara)):
                self.escrever("e", entrada)
                (self.pasta / "s").unlink(missing_ok=True)
                if antes is not None:
                    self.escrever("s", antes)
                self.esperar(self.corre("e", "3", "s", falha=falha, umask=mascara), estado,
                             b"" if estado == 0 else aviso(self.p.criar, "s"))
                self.assertEqual(self.ler("s"), self.cifrado(entrada) if estado == 0
                                 else antes or b"")
                if mascara >= 0:
                    self.assertEqual((self.pasta / "s").stat().st_mode & 0o7777,
                                     0o666 & ~mascara)

    # A file that cannot be opened, or is the other file by any name: the status and the message
    # name it as given (bytes beyond ASCII, blanks and a shell's specials among them), no file
    # changes, and no new output is made. An empty output that cannot be opened for writing:
    # append-only, or to a user who is not root, read-only. A file that cannot be read, named
    # twice: the input's open comes first.
    def testFicheiroQueNaoAbreNaoMudaNada(self):
        (self.pasta / "pasta").mkdir()
        for nome, conteudo in (("e", b"abc"), ("antiga", b"antigo"), ("vazio", b""),
                               ("ilegivel", b"abc")):
            self.escrever(nome, conteudo)
        os.link(self.pasta / "e", self.pasta / "ligacao")
        os.symlink("e", self.pasta / "simbolica")
        if RAIZ:
            self.assertTrue(marcar(self.pasta / "vazio", "+a"))
            self.addCleanup(marcar, self.pasta / "vazio", "-a")
        else:
            (self.pasta / "vazio").chmod(0o400)
        (self.pasta / "ilegivel").chmod(0o200)
        casos = [(nome, saida, 2, nome) for saida in (b"antiga", b"nova") for nome in (
            b"nao-existe", b"", b"pasta", b"e/dentro", b"caf\xe9 \n*$(x) \xc3\xa9")]
        casos += [(b"e", nome, 3, nome) for nome in (
            b"nao/existe", b"pasta", b"e/dentro", b"", b"vazio", b"e", b"./e", b"ligacao",
            b"simbolica", bytes(self.pasta / "e"))]
        casos += [(b"simbolica", b"e", 3, b"e"), (b"ilegivel", b"ilegivel", 2, b"ilegivel")]
        for entrada, saida, estado, nome in casos:
            with self.subTest(entrada=entrada, saida=saida):
                r = self.corre(os.fsdecode(entrada), "3", os.fsdecode(saida),
                               antes=sem_poder_sobre_modos)
                self.esperar(r, estado, aviso(self.p.abrir if estado == 2 else self.p.criar, nome))
                self.assertEqual([self.ler(f) for f in ("e", "antiga", "vazio")],
                                 [b"abc", b"antigo", b""])
                self.assertFalse((self.pasta / "nova").exists())
        self.assertEqual(list((self.pasta / "pasta").iterdir()), [])

    # One FIFO, or what standard input is as /dev/stdin, named twice: the run would hold the
    # write end it reads from and never end, and with no writer the input's open alone would
    # wait for ever. It is refused at once.
    def testUmFifoDuasVezesRecusaSeLogo(self):
        fifo = self.pasta / "fifo"
        os.mkfifo(fifo, 0o600)
        # The names, whether another process writes into the FIFO, and whether standard input
        # is the FIFO, else a pipe with a line in it.
        for entrada, saida, escritor, entrada_no_fifo in (
                ("fifo", "fifo", True, False), ("fifo", "fifo", False, False),
                ("fifo", "./fifo", False, False), ("/dev/stdin", "/dev/stdin", False, False),
                ("/dev/stdin", "/dev/stdin", False, True)):
            with self.subTest(entrada=entrada, saida=saida, escritor=escritor,
                              entrada_no_fifo=entrada_no_fifo):
                ponta = self.ao_lado("printf 'abc\\n' > fifo") if escritor else None
                stdin = (os.open(fifo, os.O_RDONLY | os.O_NONBLOCK) if entrada_no_fifo
                         else tubo_com(b"abc\n"))
                r = self.corre(entrada, "3", saida, stdin=stdin)
                os.close(stdin)
                if ponta:
                    ponta.kill()
                    ponta.wait()
                self.esperar(r, 3, aviso(self.p.criar, saida))

    # The input is read to its end and the output made, whatever file the input is and
    # whatever the run starts with. The input a file, one the run cannot open for writing
    # (immutable, or read-only to a user that is not root), a file named "-" (and the output
    # named so), a pipe as standard input named /dev/stdin or as another descriptor, a FIFO
    # that another process writes into. The run started with standard input, output or error
    # closed, whose numbers its files then take none of, or with every descriptor up to 300
    # taken, whatever the test's own process holds, so that its own land past 255, or both; with
    # a limit of 5 descriptors, which leaves it just enough; without /proc.
    def testCadaEntradaLeSeAteAoFim(self):
        texto = b"Era uma vez, em 1984, um ficheiro.\n"
        self.escrever("e", texto)
        self.escrever("imovel", texto)
        if RAIZ:
            self.assertTrue(marcar(self.pasta / "imovel", "+i"))
            self.addCleanup(marcar, self.pasta / "imovel", "-i")
        else:
            (self.pasta / "imovel").chmod(0o400)
        os.mkfifo(self.pasta / "fifo", 0o600)
        nulo = os.open(os.devnull, os.O_RDONLY)
        self.addCleanup(os.close, nulo)
        for entrada, saida in (("e", "s"), ("imovel", "s"), ("-", "s"), ("e", "-"),
                               ("/dev/stdin", "s"), ("tubo", "s"), ("fifo", "s")):
            for inicio in ("aberto", 0, 1, 2, "cheio", "0 e cheio", "limite 5", "sem /proc"):
                if ((entrada == "/dev/stdin" and inicio in (0, "0 e cheio")) or
                        (inicio == "limite 5" and (EMULADOR or entrada == "tubo")) or
                        (inicio == "sem /proc" and (
                            not RAIZ or SANITIZADO or entrada in ("/dev/stdin", "tubo")))):
                    continue
                with self.subTest(entrada=entrada, saida=saida, inicio=inicio):
                    self.escrever("-", texto)
                    (self.pasta / "s").unlink(missing_ok=True)
                    nome, fds, tomados = entrada, (), []
                    tubo = tubo_com(texto) if entrada in ("/dev/stdin", "tubo") else None
                    if entrada == "tubo":
                        nome, fds = f"/dev/fd/{tubo}", (tubo,)
                    if entrada == "fifo":
                        self.ao_lado('printf %s "$0" > fifo', texto)
                    if inicio in ("cheio", "0 e cheio"):
                        fds = range(3, 300)
                        for n in fds:
                            try:
                                os.fstat(n)
                            except OSError:
                                tomados.append(os.dup2(nulo, n))
                    antes = {0: lambda: os.close(0), 1: lambda: os.close(1),
                             2: lambda: os.close(2), "0 e cheio": lambda: os.close(0),
                             "limite 5": limitar(resource.RLIMIT_NOFILE, 5),
                             "sem /proc": sem_proc}.get(inicio)
                    r = self.corre(nome, "3", saida, fds=fds, antes=antes,
                                   stdin=tubo if entrada == "/dev/stdin" else subprocess.DEVNULL)
                    for fd in tomados + ([tubo] if tubo else []):
                        os.close(fd)
                    self.esperar(r, 0)
                    self.assertEqual(self.ler(saida), self.cifrado(texto))
        # Standard output closed is no file to write to, whatever the input took.
        self.assertEqual(self.corre("e", "3", "/dev/stdout", antes=lambda: os.close(1)).estado, 3)
        self.assertEqual(self.ler("e"), texto)

    # A second thread points the output's name at the input and away from it again, over and
    # over, while the runs start: whichever file a run opens, the input is never emptied.
    def testNomeDaSaidaTrocadoAMeioNaoApagaAEntrada(self):
        texto = b"o ficheiro que se quer guardar\n"
        self.escrever("e", texto)
        self.escrever("outro", b"")
        os.symlink("outro", self.pasta / "s")
        parar = threading.Event()

        def trocar():
            novo, i = self.pasta / "s.novo", 0
            while not parar.is_set():
                novo.unlink(missing_ok=True)
                os.symlink("e" if i % 2 == 0 else "outro", novo)
                os.rename(novo, self.pasta / "s")
                i += 1

        trocador = threading.Thread(target=trocar)
        trocador.start()
        cifrados = recusados = 0
        # A few seconds, or longer where runs start slowly (an emulator, a loaded machine) until
        # both ends of the race have been met, but never past half a minute.
        inicio = time.monotonic()
        while cifrados + recusados < 400 and time.monotonic() - inicio < 30 and (
                time.monotonic() - inicio < 3 or cifrados < 5 or recusados < 5):
            r = self.corre("e", "3", "s")
            if self.ler("e") != texto:
                self.fail(f"the input was damaged after {cifrados + recusados} runs")
            if r.estado == 0:
                cifrados += 1
                self.assertEqual(self.ler("outro"), self.cifrado(texto))
            else:
                recusados += 1
                self.esperar(r, 3, self.p.criar + b"s\n")
        parar.set()
        trocador.join()
        # Both ends of the race were met, or the test proved nothing.
        self.assertGreater(cifrados, 0)
        self.assertGreater(recusados, 0)

    # Each road a run fails on, with standard output anywhere: one of the run's two files, named
    # as /dev/stdout or not, open or not, regular, a FIFO or a socket (as a network service has
    # it); a file elsewhere; a pipe whose reader has gone; a terminal; a file of a folder the run
    # cannot search, where whether it is one of the files named cannot be told. The status tells
    # every failure; the message lands only where it can be neither file, never among the data
    # or in the input.
    def testCadaFalhaTemOSeuEstadoEOAvisoSoCaiOndeDeve(self):
        t, a = GRANDE, b"antigo"
        (self.pasta / "pasta").mkdir()
        priv = self.pasta / "priv"
        priv.mkdir()
        abrir, criar, ler, escrever = self.p.abrir, self.p.criar, self.p.ler, self.p.escrever
        sem_e = aviso(abrir, "nao-existe")

        def corte(n):
            return self.cifrado(t)[:n]

        # The arguments; standard output: a file of the folder, appended to unless a condition
        # opens it otherwise, or a stream of pontas' kind and the name it takes ("sem_leitor": a
        # pipe whose reader has gone); the conditions; the status; what standard output then
        # holds, where it is not e or s ("" unless given); what s then holds ("antigo" unless
        # given). The input always keeps what it held.
        # Conditions: "e ilegivel", e cannot be read by the run; "s fechada", s cannot be opened
        # for writing, though >> onto it can; "fstat N", descriptor N cannot be examined (an
        # I/O error, a FUSE filesystem; 1 is standard output); "tomada na entrada", standard
        # input is standard output's socket; "priv", the folder priv cannot be searched;
        # "limite N", a file-size limit; "descritores N", a limit on descriptors; "0 fechado",
        # standard input closed; "e pequena", an input of one byte, which /dev/full fails only
        # at the close.
        casos = [
            (["e", "3", "/dev/stdout"], "e", (), 3),
            (["e", "3", "/dev/stdout"], "e", ("por cima",), 3),
            (["e", "3", "nao/existe"], "e", (), 3),
            (["/proc/self/mem", "3", "/dev/stdout"], "s", ("esvaziar",), 4, b"", b""),
            (["e", "3", "/dev/stdout"], "s", ("esvaziar", "limite 5000"), 5, b"", corte(5000)),
            (["e", "3", "s"], "s", ("limite 5000",), 5, b"", corte(5000)),
            (["e", "3", "/dev/full"], "e", (), 5),
            (["nao-existe", "3", "/dev/stdout"], "s", ("esvaziar",), 2, b"", b""),
            (["nao-existe", "3", "s"], "s", (), 2),
            (["pasta", "3", "/dev/stdout"], "s", (), 2),
            (["e", "3", "s"], "e", ("e ilegivel",), 2),
            (["e", "3", "s"], "s", ("s fechada",), 3),
            (["e", "3", "/dev/full"], "e", ("fstat 1",), 5),
            (["nao-existe", "3", "s"], "s", ("fstat 1",), 2),
            (["e", "3"], "e", (), 1),
            (["e", "3", "s", "x"], "s", (), 1),
            (["fifo"], "fifo fifo", (), 1),
            (["/proc/self/mem", "3", "/dev/stdout"], "fifo fifo", (), 4),
            (["e", "3", "/dev/stdout"], "tomada", (), 3),
            (["/dev/stdout", "3", "s"], "tomada", (), 2),
            (["/dev/stdin", "3", "/dev/stdout"], "tomada", ("tomada na entrada",), 3),
            (["nao-existe", "3", "s"], "tomada", (), 2, sem_e),
            (["escuta", "3", "s"], "escuta escuta", (), 2),
            # Standard output elsewhere gets each message whole; what was written before a
            # failure stays in the output.
            (["nao-existe", "3", "s"], "outro", (), 2, sem_e),
            (["e", "3", "e"], "outro", (), 3, aviso(criar, "e")),
            (["e", "3"], "outro", (), 1, self.p.uso),
            (["/proc/self/mem", "3", "s"], "outro", (), 4, aviso(ler, "/proc/self/mem"), b""),
            (["e", "3", "/dev/full"], "outro", ("e pequena",), 5, aviso(escrever, "/dev/full")),
            (["e", "3", "/dev/full"], "outro", (), 5, aviso(escrever, "/dev/full")),
            (["e", "3", "s"], "outro", ("limite 131072",), 5, aviso(escrever, "s"), corte(131072)),
            (["e", "3", "s"], "outro", ("limite 5000",), 5, aviso(escrever, "s"), corte(5000)),
            (["/proc/self/mem", "3", "s"], "sem_leitor", (), 4, b"", b""),
        ]
        casos += [(argumentos, "sem_leitor", (), estado) for argumentos, estado in (
            ([], 1), (["nao-existe", "3", "s"], 2), (["e", "3", "nao/existe"], 3),
            (["e", "3", "e"], 3), (["e", "3", "/dev/full"], 5))]
        # In priv, a file and a FIFO get nothing, nor does an unnamed pipe when the probe that
        # tells it from a FIFO fails; a pipe, a socket and a terminal, which no name reaches, do.
        for argumentos, nome, estado, mensagem in (
                (["e", "3", "priv/out.txt"], "out.txt", 3, aviso(criar, "priv/out.txt")),
                (["priv/in.txt", "3", "s"], "in.txt", 2, aviso(abrir, "priv/in.txt")),
                (["x", "priv/a.txt"], "a.txt", 1, self.p.uso)):
            casos += [(argumentos, f"priv/{nome}", ("priv",), estado),
                      (argumentos, f"fifo priv/{nome}", ("priv",), estado),
                      (argumentos, "tubo", ("priv", "sem pipe()"), estado)]
            casos += [(argumentos, tipo, ("priv",), estado, mensagem)
                      for tipo in ("tubo", "tomada", "terminal")]
        # With 5 descriptors, a refused input's given up leaves the probe its pipe. A file
        # opened on a standard stream's number and moved above them, with no number left there
        # (a sanitizer's runtime cannot end with none left at all); one that cannot be examined
        # once open. An emulator holds descriptors of its own.
        if not EMULADOR:
            casos += [
                (["pasta", "3", "priv/s.txt"], "tubo", ("priv", "descritores 5"), 2,
                 aviso(abrir, "pasta")),
                (["e", "3", "s"], "outro", ("0 fechado", "descritores 4"), 3, aviso(criar, "s")),
                (["e", "3", "s"], "outro", ("fstat 3",), 2, aviso(abrir, "e")),
                (["e", "3", "s"], "outro", ("fstat 4",), 3, aviso(criar, "s"))]
            if not SANITIZADO:
                casos.append((["e", "3", "s"], "outro", ("0 fechado", "descritores 3"), 2,
                              aviso(abrir, "e")))
        for argumentos, saida_padrao, condicoes, estado, *resto in casos:
            na_saida_padrao, s = (*resto, *(b"", a)[len(resto):])
            with self.subTest(argumentos=argumentos, saida_padrao=saida_padrao,
                              condicoes=condicoes):
                entrada = b"a" if "e pequena" in condicoes else t
                self.escrever("e", entrada)
                self.escrever("s", a)
                self.escrever("outro", b"")
                for velho in priv.iterdir():
                    velho.unlink()
                tipo, nome = (saida_padrao.split(" ") + ["fifo"])[:2]
                leitura = None
                if tipo in ("fifo", "tomada", "escuta", "tubo", "terminal", "sem_leitor"):
                    leitura, fd = self.pontas("tubo" if tipo == "sem_leitor" else tipo, nome)
                    if tipo == "sem_leitor":
                        os.close(leitura)
                        leitura = None
                else:
                    (self.pasta / saida_padrao).touch()
                    fd = os.open(self.pasta / saida_padrao, os.O_RDWR if "por cima" in condicoes
                                 else os.O_WRONLY | os.O_TRUNC if "esvaziar" in condicoes
                                 else os.O_WRONLY | os.O_APPEND)
                no_filho = [limitar(resource.RLIMIT_FSIZE, int(c.split()[1]))
                            for c in condicoes if c.startswith("limite")]
                if "e ilegivel" in condicoes or "priv" in condicoes:
                    no_filho.append(sem_poder_sobre_modos)
                if "0 fechado" in condicoes:
                    no_filho.append(lambda: os.close(0))
                no_filho += [limitar(resource.RLIMIT_NOFILE, int(c.split()[1]))
                             for c in condicoes if c.startswith("descritores")]
                if "e ilegivel" in condicoes:
                    (self.pasta / "e").chmod(0o200)
                if "s fechada" in condicoes and RAIZ:
                    self.assertTrue(marcar(self.pasta / "s", "+a"))
                elif "s fechada" in condicoes:
                    # No descriptor left for the output once the input is open.
                    no_filho.append(limitar(resource.RLIMIT_NOFILE, 4))
                if "priv" in condicoes:
                    priv.chmod(0)
                falha = next((c for c in condicoes if c.startswith("fstat")),
                             "pipe" if "sem pipe()" in condicoes else None)
                r = self.corre(
                    *argumentos, stdout=fd, falha=falha, antes=lambda: [f() for f in no_filho],
                    stdin=fd if "tomada na entrada" in condicoes else subprocess.DEVNULL)
                priv.chmod(0o700)
                if "s fechada" in condicoes and RAIZ:
                    self.assertTrue(marcar(self.pasta / "s", "-a"))
                (self.pasta / "e").chmod(0o600)
                self.assertEqual(r.estado, estado)
                self.assertEqual(self.ler("e"), entrada, "the input changed")
                self.assertEqual(self.ler("s"), s, "s holds other bytes")
                if leitura is not None:
                    self.assertEqual(ler_o_que_ha(leitura, na_saida_padrao), na_saida_padrao,
                                     "standard output holds other bytes")
                    os.close(leitura)
                elif tipo not in ("e", "s", "sem_leitor"):
                    self.assertEqual(self.ler(saida_padrao), na_saida_padrao,
                                     "standard output holds other bytes")
                os.close(fd)

    def testLeitorQueSaiTerminaPorSigpipe(self):
        self.escrever("e", b"a" * (1 << 20))
        os.mkfifo(self.pasta / "tubo", 0o600)
        # The reader takes a few bytes and leaves while the program still has most to write.
        leitor = self.ao_lado("head -c 16 tubo > lido")
        r = self.corre("e", "1", "tubo")
        self.assertEqual((r.estado, r.saida), (-signal.SIGPIPE, b""))
        self.assertEqual(leitor.wait(60), 0)
        self.assertEqual(self.ler("lido"), rodar(b"a" * 16, self.p.sentido))

    # Regular files go through in blocks of at least 128 KiB: a few MiB take a few dozen reads
    # and as many writes, not the thousands of the C library's usual 4 KiB. What starting the
    # program costs (the dynamic loader's calls, an emulator's or a sanitizer's) is an empty
    # input's count.
    def testFicheiroRegularEmBlocosGrandes(self):
        tamanho = 8 << 20
        self.escrever("e", b"a" * tamanho)
        self.escrever("vazio", b"")
        blocos = tamanho // max(128 << 10, (self.pasta / "e").stat().st_blksize)

        def menos(*argumentos):
            """The fewest calls of three runs: what a runtime around the program adds (a
            sanitizer's leak check at exit, say) varies with the machine's load, and only ever
            adds calls."""
            r = [self.corre(*argumentos) for _ in range(3)]
            return min(x.leituras for x in r), min(x.escritas for x in r), r[0].estado

        leituras_vazio, escritas_vazio, _ = menos("vazio", "3", "s")
        leituras, escritas, estado = menos("e", "3", "s")
        self.assertEqual(estado, 0)
        self.assertEqual(self.ler("s"), self.cifrado(b"a" * tamanho))
        self.assertTrue(blocos <= leituras - leituras_vazio <= blocos + 8, leituras - leituras_vazio)
        self.assertTrue(blocos <= escritas - escritas_vazio <= blocos + 8, escritas - escritas_vazio)

    # On a terminal each line comes back as soon as it is typed, not when the input ends.
    def testNoTerminalCadaLinhaVoltaLogo(self):
        mestre, terminal = self.pontas("terminal")
        resultado = []
        corrida = threading.Thread(target=lambda: resultado.append(self.corre(
            "/dev/stdin", "3", "/dev/stdout", stdin=terminal, stdout=terminal)))
        corrida.start()
        os.write(mestre, b"abc\n")
        linha = self.cifrado(b"abc\n")
        self.assertEqual(ler_o_que_ha(mestre, linha), linha, "the line did not come back")
        os.write(mestre, termios.tcgetattr(terminal)[6][termios.VEOF])  # Ctrl-D: the input ends
        corrida.join()
        self.assertEqual(resultado[0].estado, 0)
        os.close(terminal)
        os.close(mestre)

    # With all three closed, or standard error alone, the run's files stand on other numbers,
    # and those stay closed to it: seen in /proc while the run waits for its input.
    def testFluxosFechadosFicamFechados(self):
        os.mkfifo(self.pasta / "fifo", 0o600)
        ficheiros = {str(self.pasta / "fifo"), str(self.pasta / "s")}
        for fechados in ((0, 1, 2), (2,)):
            with self.subTest(fechados=fechados):
                pid, pid_filho = os.pipe()

                def antes():
                    os.write(pid_filho, str(os.getpid()).encode())
                    for n in fechados:
                        os.close(n)

                resultado = []
                corrida = threading.Thread(
                    target=lambda: resultado.append(self.corre("fifo", "3", "s", antes=antes)))
                corrida.start()
                fds = Path(f"/proc/{int(os.read(pid, 32))}/fd")
                os.close(pid)
                os.close(pid_filho)

                def onde():
                    """What the run's first descriptors are, once its output is open."""
                    for _ in range(3000):
                        try:
                            abertos = {int(fd.name): os.readlink(fd) for fd in fds.iterdir()}
                        except FileNotFoundError:  # one closed meanwhile
                            continue
                        if str(self.pasta / "s") in abertos.values():
                            return {n: abertos.get(n) for n in (0, 1, 2)}
                        time.sleep(0.01)
                    return None

                with open(self.pasta / "fifo", "wb") as escritor:
                    primeiros = onde()
                    escritor.write(b"abc")
                corrida.join()
                self.assertIsNotNone(primeiros, "the run never opened its output")
                self.assertFalse(ficheiros & set(primeiros.values()), primeiros)
                if not EMULADOR:  # which opens files of its own before the program starts
                    self.assertEqual({n: primeiros[n] for n in fechados},
                                     dict.fromkeys(fechados))
                self.assertEqual(resultado[0].estado, 0)
                self.assertEqual(self.ler("s"), self.cifrado(b"abc"))

    # The run holds on a descriptor of its own the write end of the pipe or FIFO it would read
    # (which would then never end), or the read end of the one it would write (whose bytes
    # would go back into the run): refused at once, with nothing written into it, and no
    # message into it where it is standard output.
    def testNenhumaCorridaEsperaPorSi(self):
        self.escrever("grande", GRANDE * 4)
        # The arguments; which descriptor of the run holds the other end; the kind of stream,
        # whose write end that is, or its read end ("tubo<", blocking as a shell's is with
        # "tubo<|"); the status. Standard input named with its write end as standard output is
        # one pipe.
        casos = [
            (["/dev/stdout", "3", "s"], 1, "tubo", 2), (["fifo", "3", "s"], 1, "fifo", 2),
            (["/dev/stdin", "3", "s"], 1, "tubo", 2),
            (["grande", "3", "/dev/stdin"], 0, "tubo<", 3),
            (["grande", "3", "/dev/stdin"], 0, "tubo<|", 3),
            (["fifo", "3", "s"], 0, "fifo<>", 2), (["/dev/stdin", "3", "s"], 0, "fifo<>", 2),
            (["fifo", "3", "s"], 2, "fifo<>", 2), (["/dev/stderr", "3", "s"], 2, "tubo", 2),
            (["/dev/fd/5", "3", "s"], 5, "tubo", 2),
            (["grande", "3", "fifo"], 1, "fifo<>", 3),
            (["grande", "3", "/dev/stdout"], 1, "fifo<>", 3),
            (["grande", "3", "fifo"], 2, "fifo<>", 3),
            (["grande", "3", "/dev/fd/5"], 5, "tubo<", 3),
            (["grande", "3", "/dev/stderr"], 2, "tubo<", 3)]
        # Last, a limit on descriptors that a shell's ulimit -n lowered, with the other end
        # inherited above it, at n or past it where n is taken: /proc shows it all the same, and
        # where no descriptor is left to look through /proc with, the FIFO is refused as it may
        # be held.
        casos += [(a, n, "fifo<>", 2 if a[0] == "fifo" else 3, limite)
                  for a in (["fifo", "3", "s"], ["grande", "3", "fifo"])
                  for n, limite in ((9, 4), (9, 5), (9, 6), (10, 6), (20, 6))]
        for argumentos, n, ponta, estado, *limite in casos:
          # Without /proc, which /dev/stdin and the like need, a FIFO's name still works; a
          # sanitizer's runtime cannot start there.
          for proc in ((True,) if limite or "/dev/" in " ".join(argumentos) or SANITIZADO
                       else (True, False)):
            with self.subTest(argumentos=argumentos, n=n, ponta=ponta, proc=proc, limite=limite):
                leitura, escrita = self.pontas("tubo" if ponta.startswith("tubo<") else ponta)
                dele = leitura if ponta.startswith("tubo<") else escrita
                os.set_blocking(leitura, ponta != "tubo<|")
                um_tubo = argumentos[0] == "/dev/stdin" and n == 1
                if limite:
                    alto = fcntl.fcntl(dele, fcntl.F_DUPFD, n)
                    fds, antes = (alto,), limitar(resource.RLIMIT_NOFILE, limite[0])
                else:
                    fds, antes = (5,) if n == 5 else (), lambda: [os.dup2(dele, n),
                                                                   proc or sem_proc()]
                r = self.corre(*argumentos, fds=fds, espera=10, antes=antes,
                               stdin=leitura if um_tubo else subprocess.DEVNULL)
                if limite:
                    os.close(alto)
                os.set_blocking(leitura, False)
                if r.estado == SEM_MONTAGEM:
                    self.skipTest("no mount namespace of its own here (as root, it can be had)")
                # Under an emulator, which holds descriptors of its own, the input may be the
                # one that finds none.
                esperado = 2 if limite and EMULADOR and r.estado == 2 else estado
                nome = argumentos[0] if esperado == 2 else argumentos[2]
                falha = self.p.abrir if esperado == 2 else self.p.criar
                self.esperar(r, esperado, b"" if n == 1 else aviso(falha, nome))
                if escrita != leitura:
                    os.close(escrita)
                self.assertEqual(ler_o_que_ha(leitura), b"", "the pipe got bytes")
                os.close(leitura)
                self.assertFalse((self.pasta / "s").exists())
        # A regular file stays a file both ways: standard input's, named, is the output.
        self.escrever("e", b"abc")
        self.escrever("f", b"antigo")
        with open(self.pasta / "f", "rb") as f:
            self.esperar(self.corre("e", "3", "/dev/stdin", stdin=f), 0)
        self.assertEqual(self.ler("f"), self.cifrado(b"abc"))

    def espelhos(self, fuse=False):
        """A tmpfs at ov, in a mount namespace of the test's own, as root, holding an overlay at
        ov/junto of the layers ov/baixo and ov/cima, one with metacopy=on at ov/meta of ov/mbaixo
        and ov/mcima, and more tmpfs mounts at ov/outro, ov/um and ov/dois. With fuse, a bindfs
        mirror of ov/outro at ov/espelho and a fuse-overlayfs at ov/fjunto of ov/fbaixo and
        ov/fcima too."""
        ov = self.pasta / "ov"
        ov.mkdir()
        if (not RAIZ or not montagens_suas(ov) or
                LIBC.mount(b"tmpfs", bytes(ov), b"tmpfs", 0, None) != 0):
            self.skipTest("no mount namespace of its own here (as root, outside a chroot of a "
                          "folder that is no mount point, it can be had)")
        self.addCleanup(LIBC.umount2, bytes(ov), 2)  # MNT_DETACH, with all below it
        for pasta in ("baixo", "cima", "obra", "junto", "mbaixo", "mcima", "mobra", "meta", "outro",
                      "um", "dois", "solto", "espelho", "fbaixo", "fcima", "fobra", "fjunto"):
            (ov / pasta).mkdir()
        for junto, camadas in (("junto", "baixo,upperdir={0}/cima,workdir={0}/obra"),
                               ("meta", "mbaixo,upperdir={0}/mcima,workdir={0}/mobra,metacopy=on")):
            opcoes = ("lowerdir={0}/" + camadas).format(ov).encode()
            if LIBC.mount(b"overlay", bytes(ov / junto), b"overlay", 0, opcoes) != 0:
                self.skipTest(f"no overlay can be mounted here: {os.strerror(ctypes.get_errno())}")
        for ponto in ("outro", "um", "dois"):
            if LIBC.mount(b"tmpfs", bytes(ov / ponto), b"tmpfs", 0, None) != 0:
                self.skipTest(f"no tmpfs can be mounted here: {os.strerror(ctypes.get_errno())}")
        if not fuse:
            return
        (ov / "fbaixo/g").write_bytes(b"abc")  # before the mount, which reads the layer once
        for programa, argumentos, ponto in (
                (BINDFS, [ov / "outro"], "espelho"),
                (FUSE_OVERLAYFS, ["-o", f"lowerdir={ov}/fbaixo,upperdir={ov}/fcima,"
                                  f"workdir={ov}/fobra"], "fjunto")):
            if not programa:
                self.skipTest("bindfs or fuse-overlayfs is missing: apt-get install "
                              "--no-install-recommends bindfs fuse-overlayfs")
            if subprocess.run([programa, *argumentos, ov / ponto], check=False).returncode != 0:
                self.skipTest(f"{programa} mounts nothing here (no /dev/fuse?)")
            self.addCleanup(LIBC.umount2, bytes(ov / ponto), 0)  # which ends its daemon

    def um_so(self, a, b, conteudo, escreve=False):
        """a and b name one file, which holds conteudo. As the run's two files, either way
        round, it is refused with nothing emptied. As standard output, appended to through one
        name while the run names the other, it gets no message by any road a run fails on. With
        escreve, the roads that open the file for writing too (which copy a layer's file up):
        an output that cannot be made ready, and last a read failure, which leaves it empty."""
        self.escrever("e", b"abc")
        estradas = [([b, "3"], 1, None), (["nao-existe", "3", b], 2, None),
                    ([b, "3", "nao/existe"], 3, None), ([b, "3", "/dev/full"], 5, None)]
        if escreve:
            estradas += [(["e", "3", b], 3, "fdopen"), (["/proc/self/mem", "3", b], 4, None)]
        for entrada, saida in ((a, b), (b, a)):
            with self.subTest(entrada=entrada, saida=saida, conteudo=conteudo):
                self.esperar(self.corre(entrada, "3", saida), 3, aviso(self.p.criar, saida))
                self.assertEqual((self.ler(a), self.ler(b)), (conteudo, conteudo))
        for argumentos, estado, falha in estradas:
            with self.subTest(argumentos=argumentos, saida_padrao=a, falha=falha):
                fd = os.open(self.pasta / a, os.O_WRONLY | os.O_APPEND)
                r = self.corre(*argumentos, stdout=fd, falha=falha)
                os.close(fd)
                self.assertEqual(r.estado, estado)
                self.assertEqual(self.ler(a), b"" if estado == 4 else conteudo)

    def parecidos(self, a, b, vezes=40):
        """Files in the folders a and b of one size and modification time, stamped one right
        after the other (so that their change times mostly agree too), but holding other bytes:
        two files, every time, either way round, as the run's two files and as standard output
        and the input."""
        for i in range(vezes):
            for x, y in ((a, b), (b, a)):
                ex, ey = f"{x}/e{i}", f"{y}/s{i}"
                self.escrever(ex, b"hello world %02d\n" % i)
                self.escrever(ey, b"HELLO-WORLD %02d\n" % i)
                for nome in (ex, ey):
                    os.utime(self.pasta / nome, ns=(10**18 + i, 10**18 + i))
                with self.subTest(entrada=ex, saida_padrao=ey):
                    fd = os.open(self.pasta / ey, os.O_WRONLY | os.O_APPEND)
                    self.esperar(self.corre(ex, "3", "nao/existe", stdout=fd), 3)
                    os.close(fd)
                    self.assertEqual(self.ler(ey), b"HELLO-WORLD %02d\n" % i +
                                     aviso(self.p.criar, "nao/existe"))
                with self.subTest(entrada=ex, saida=ey):
                    self.esperar(self.corre(ex, "3", ey), 0)
                    self.assertEqual(self.ler(ey), self.cifrado(b"hello world %02d\n" % i))

    # One file seen through an overlay mount and through one of its layers: the overlay shows it
    # under a device of its own, with the lower file's inode number even once it is copied up,
    # and with metacopy=on a change of its mode copies up its metadata alone. As both files it
    # is refused both ways, before its copy-up and after, and after it changed, and stays whole;
    # the lower copy, once the file is copied up, is another file.
    def testUmFicheiroSobrepostoEUmSo(self):
        if any("s390x" in palavra for palavra in EMULADOR):
            self.skipTest("qemu's s390x fstat gives no nanoseconds, which stat by name gives")
        self.espelhos()
        self.escrever("ov/baixo/f", b"abc")
        self.escrever("ov/cima/g", b"abc")
        self.escrever("ov/mbaixo/f", b"abc")
        self.um_so("ov/baixo/f", "ov/junto/f", b"abc")
        self.um_so("ov/cima/g", "ov/junto/g", b"abc")
        # One byte is as much to lose; an empty input has nothing to lose, and goes through.
        self.escrever("ov/baixo/um", b"a")
        self.um_so("ov/baixo/um", "ov/junto/um", b"a")
        self.escrever("ov/baixo/vazio", b"")
        self.esperar(self.corre("ov/baixo/vazio", "3", "ov/junto/vazio"), 0)
        self.assertEqual(self.ler("ov/junto/vazio"), b"")
        (self.pasta / "ov/junto/f").chmod(0o600)  # the copy-up
        self.um_so("ov/cima/f", "ov/junto/f", b"abc")
        with open(self.pasta / "ov/junto/f", "ab") as f:
            f.write(b"d")
        self.um_so("ov/cima/f", "ov/junto/f", b"abcd")
        self.esperar(self.corre("ov/baixo/f", "3", "ov/junto/f"), 0)
        self.assertEqual(self.ler("ov/junto/f"), self.cifrado(b"abc"))
        self.assertEqual(self.ler("ov/baixo/f"), b"abc")
        time.sleep(0.05)  # so that the upper file's change time is not the lower's
        (self.pasta / "ov/meta/f").chmod(0o600)
        os.getxattr(self.pasta / "ov/mcima/f", "trusted.overlay.metacopy")  # its metadata alone
        self.um_so("ov/mbaixo/f", "ov/meta/f", b"abc")
        self.um_so("ov/cima/g", "ov/junto/g", b"abc", escreve=True)

    # One file through FUSE: a bindfs mirror and the folder it mirrors; a fuse-overlayfs and its
    # lower layer, and after its copy-up its upper layer. Refused either way round, and no
    # message lands in it; look-alikes there are two files all the same.
    def testUmFicheiroPorFuseEUmSo(self):
        self.espelhos(fuse=True)
        self.escrever("ov/outro/h", b"abc")
        self.um_so("ov/outro/h", "ov/espelho/h", b"abc")
        # Changed through the mirrored folder just after the mirror showed it: what the kernel
        # keeps of the mirror's view is older.
        (self.pasta / "ov/espelho/h").stat()
        with open(self.pasta / "ov/outro/h", "ab") as f:
            f.write(b"d")
        self.um_so("ov/outro/h", "ov/espelho/h", b"abcd", escreve=True)
        self.um_so("ov/fbaixo/g", "ov/fjunto/g", b"abc")
        (self.pasta / "ov/fjunto/g").chmod(0o600)  # the copy-up
        self.um_so("ov/fcima/g", "ov/fjunto/g", b"abc", escreve=True)
        self.parecidos("ov/espelho", "ov/junto")
        self.parecidos("ov/fjunto", "ov/outro")

    # Files that merely look alike are two, and go through: with other bytes in one size and
    # modification time, or apart by size or by modification time alone, or alike in all but
    # lying on one device, or on two that are no overlay, even with one inode number: the first
    # files of two new tmpfs mounts have the same.
    def testParecidosSaoDois(self):
        self.espelhos()
        self.parecidos("ov/junto", "ov/outro")
        for a, b, tamanhos, mtimes in (
                ("um", "dois", (3, 3), (7, 7)),
                ("junto", "outro", (3, 4), (7, 7)), ("junto", "outro", (3, 3), (7, 8)),
                ("junto", "outro", (3, 3), (7, 7 + 10**9)), ("junto", "junto", (3, 3), (7, 7)),
                ("solto", "outro", (3, 3), (7, 7))):
            with self.subTest(a=a, b=b, tamanhos=tamanhos, mtimes=mtimes):
                ea, eb = f"ov/{a}/e", f"ov/{b}/s"
                self.escrever(ea, b"abcd"[:tamanhos[0]])
                self.escrever(eb, b"abcd"[:tamanhos[1]])
                if a == "um":
                    self.assertEqual(*(os.stat(self.pasta / x).st_ino for x in (ea, eb)))
                os.utime(self.pasta / ea, ns=(mtimes[0], mtimes[0]))
                os.utime(self.pasta / eb, ns=(mtimes[1], mtimes[1]))
                self.esperar(self.corre(ea, "3", eb), 0)
                self.assertEqual(self.ler(eb), self.cifrado(b"abcd"[:tamanhos[0]]))


class Velarim(UmPrograma, Pasta):
    p = VELARIM_P

    # Past 2 GiB, where a 32-bit file offset ends, which the build decides for both programs
    # alike: a sparse input, and the output read from a FIFO and compared byte for byte with
    # what it should be, so that no real disk is used.
    def testFicheiroAlemDos2GiB(self):
        tamanho, fim = (1 << 31) + 5, b"abxyz"
        with open(self.pasta / "grande", "wb") as f:
            f.seek(tamanho - len(fim))
            f.write(fim)
        os.mkfifo(self.pasta / "tubo", 0o600)
        comparador = self.ao_lado('{ head -c "$0" /dev/zero; printf %s "$1"; } | cmp tubo -',
                                  str(tamanho - len(fim)), self.cifrado(fim))
        r = self.corre("grande", "3", "tubo", espera=None)
        self.esperar(r, 0)
        self.assertEqual(comparador.wait(60), 0)


class Revelim(UmPrograma, Pasta):
    p = REVELIM_P


if __name__ == "__main__":
    if sys.argv[1:] == ["--lista"]:
        for classe in (Velarim, Revelim):
            for metodo in unittest.defaultTestLoader.getTestCaseNames(classe):
                print(f"{classe.__name__}.{metodo}")
        sys.exit()
    unittest.main()
