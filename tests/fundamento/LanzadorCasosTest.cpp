// El lanzador de los casos (scripts/lib/caso-prueba) y el aviso que deja un caso al caer
// (soporte/AvisoCaida.cpp): una caída dentro de la GL de software de Mesa o del decodificador de vídeo de
// GStreamer se repite una vez; cualquier otra, o la segunda, falla.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

const QString lanzador = QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/lib/caso-prueba");
const QString caso = u"Suite.Caso"_s;

// Un ejecutable de pruebas de mentira: cuenta sus ejecuciones en `veces` y en la n-ésima hace lo que diga su
// línea n de `guion` (la última vale para las siguientes):
//   ok           imprime el OK de GoogleTest y sale con 0
//   falla        sale con 1
//   gl           escribe el aviso de una caída en swrast_dri.so y se mata con SIGSEGV
//   libav        lo mismo, con la caída en el decodificador de vídeo de GStreamer (libgstlibav.so)
//   libc         lo mismo, con la caída en libc
//   aviso-falla  escribe el aviso de swrast_dri.so y sale con 1, sin señal
struct Falso
{
    QTemporaryDir dir;
    QString exe = dir.filePath(u"pruebas_falsas"_s);

    explicit Falso(const QStringList& guion)
    {
        QFile g(dir.filePath(u"guion"_s));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(guion.join(u'\n').toUtf8() + '\n');
        g.close();
        QFile f(exe);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"sh(#!/usr/bin/env bash
d=$(dirname "$0")
n=$(( $(cat "$d/veces" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$d/veces"
paso=$(sed -n "${n}p" "$d/guion")
[ -n "$paso" ] || paso=$(tail -n 1 "$d/guion")
echo "[ RUN      ] Suite.Caso"
case $paso in
  ok) echo "[       OK ] Suite.Caso (1 ms)"; exit 0 ;;
  falla) exit 1 ;;
  gl) echo "velmora-pruebas: señal 11 en /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x6e00dc" >&2; kill -SEGV $$ ;;
  libav) echo "velmora-pruebas: señal 11 en /lib/x86_64-linux-gnu/gstreamer-1.0/libgstlibav.so+0x209fd" >&2; kill -SEGV $$ ;;
  libc) echo "velmora-pruebas: señal 11 en /lib/x86_64-linux-gnu/libc.so.6+0x15d9c8" >&2; kill -SEGV $$ ;;
  aviso-falla) echo "velmora-pruebas: señal 11 en /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x10" >&2; exit 1 ;;
esac
)sh");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    int veces() const
    {
        QFile f(dir.filePath(u"veces"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }
};

struct Salida
{
    bool senal = false; // el lanzador acabó por una señal (la del caso, que corrió en su lugar)
    int codigo = 0;
    QString texto;
};

Salida lanzar(const Falso& falso, const QStringList& antes = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(lanzador, antes + QStringList{falso.exe, u"--gtest_filter="_s + caso});
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAll())};
}

struct CasoLanzador
{
    const char* nombre;
    QStringList guion;
    bool senal;
    int codigo;
    int veces;
};

class LanzadorCasos : public testing::TestWithParam<CasoLanzador>
{
};

} // namespace

TEST_P(LanzadorCasos, SoloLaCaidaEnLaPlataformaSeRepiteYUnaVez)
{
    const CasoLanzador& c = GetParam();
    Falso falso(c.guion);
    const Salida s = lanzar(falso);
    EXPECT_EQ(s.senal, c.senal) << s.texto.toStdString();
    if (!c.senal)
        EXPECT_EQ(s.codigo, c.codigo) << s.texto.toStdString();
    EXPECT_EQ(falso.veces(), c.veces) << s.texto.toStdString();
    EXPECT_EQ(s.texto.contains(u"se repite una vez"_s), c.veces == 2) << s.texto.toStdString();
    if (c.veces == 2)
        EXPECT_TRUE(s.texto.contains(u"dentro de "_s +
                                     (c.guion[0] == u"libav" ? u"libgstlibav.so"_s : u"swrast_dri.so"_s)))
            << s.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LanzadorCasos,
    testing::Values(CasoLanzador{"Pasa", {u"ok"_s}, false, 0, 1},
                    CasoLanzador{"Falla", {u"falla"_s}, false, 1, 1},
                    CasoLanzador{"CaeEnLaGlYLuegoPasa", {u"gl"_s, u"ok"_s}, false, 0, 2},
                    CasoLanzador{"CaeEnLaGlYLuegoFalla", {u"gl"_s, u"falla"_s}, false, 1, 2},
                    CasoLanzador{"CaeDosVecesEnLaGl", {u"gl"_s}, true, 0, 2},
                    CasoLanzador{"CaeEnElDecodificadorDeVideoYLuegoPasa", {u"libav"_s, u"ok"_s}, false, 0, 2},
                    CasoLanzador{"CaeEnOtraBiblioteca", {u"libc"_s, u"ok"_s}, false, 139, 1},
                    CasoLanzador{"ElAvisoSinSenalNoRepite", {u"aviso-falla"_s, u"ok"_s}, false, 1, 1}),
    [](const testing::TestParamInfo<CasoLanzador>& i) { return std::string(i.param.nombre); });

// El caso cayó en la GL de software dentro del proceso de todos los casos de su ejecutable: cuenta lo que
// haga solo. Otro caso caído allí por otra cosa sigue fallando aunque solo pase.
TEST(LanzadorCasosUnProceso, LaCaidaEnLaGlDentroDelProcesoComunCuentaLoQueHagaSolo)
{
    for (const bool enLaGl : {true, false}) {
        SCOPED_TRACE(enLaGl ? "en la GL" : "en libc");
        Falso falso({u"ok"_s});
        QDir().mkpath(falso.exe + u".casos"_s);
        QFile salida(falso.exe + u".casos/salida"_s);
        ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
        salida.write("[ RUN      ] Suite.Otro\n[       OK ] Suite.Otro (3 ms)\n[ RUN      ] Suite.Caso\n");
        salida.write(
            enLaGl ? "velmora-pruebas: señal 11 en /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x6e00f9\n"
                   : "velmora-pruebas: señal 11 en /lib/x86_64-linux-gnu/libc.so.6+0x15d9c8\n");
        salida.close();
        QFile rc(falso.exe + u".casos/rc"_s);
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write("139\n");
        rc.close();
        QFile resultados(falso.exe + u".casos/resultados"_s);
        ASSERT_TRUE(resultados.open(QIODevice::WriteOnly));
        resultados.write("RUN Suite.Otro\nOK Suite.Otro\nRUN Suite.Caso\n");
        resultados.close();

        const Salida s = lanzar(falso, {u"--grupos"_s, u"0"_s});
        EXPECT_FALSE(s.senal);
        EXPECT_EQ(s.codigo, enLaGl ? 0 : 1) << s.texto.toStdString();
        EXPECT_EQ(falso.veces(), 1) << s.texto.toStdString();
    }
}

// Lo que el lanzador lee: al caer, el caso dice la biblioteca de la instrucción que cayó (aquí, memset de
// libc sobre una dirección sin memoria) y luego cae con la señal de siempre.
TEST(AvisoCaida, AlCaerDiceEnQueBibliotecaEstabaYCaeConLaSenal)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "con ASan el aviso de la caída es el suyo";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void* (*volatile poner)(void*, int, size_t) = std::memset;
            poner(reinterpret_cast<void*>(uintptr_t{64}), 0, 4096);
        },
        testing::KilledBySignal(SIGSEGV), "velmora-pruebas: señal 11 en [^ ]*libc\\.so\\.6\\+0x[0-9a-f]+");
}
