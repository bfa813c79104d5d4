#include "Main/Arranque/EnlacesApp.h"
#include "Plataforma/Enlaces/EntregaEnlaces.h"
#include "Plataforma/Enlaces/RegistroEsquema.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "EsperarTarea.h"

using namespace Qt::StringLiterals;

namespace EnlacesAppTest {

struct CasoEnlace
{
    const char* enlace;
    // nullopt means the link must be rejected; there is no separate error value.
    std::optional<qint64> id;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoEnlace. With it a failure shows the link text instead of a dump of the struct's bytes.
void PrintTo(const CasoEnlace& caso, std::ostream* os)
{
    *os << caso.enlace;
}

class InstalacionDe : public testing::TestWithParam<CasoEnlace>
{
};

TEST_P(InstalacionDe, DaElIdONinguno)
{
    EXPECT_EQ(EnlacesApp::instalacionDe(QUrl(QString::fromUtf8(GetParam().enlace))), GetParam().id);
}

// Empty path segments are skipped and the first real one decides: //42/ and /42/extra both give
// 42. Percent codes are decoded first, so %34%32 is 42, while 5%0A becomes a 5 plus a newline and
// must fail although only whitespace follows the digit. velmora:instalacion/42 has no host part,
// and 99999999999999999999 does not fit in a qint64, whose maximum is 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(
    Enlaces, InstalacionDe,
    testing::Values(
        CasoEnlace{"velmora://instalacion/42", 42}, CasoEnlace{"velmora://instalacion//42/", 42},
        CasoEnlace{"velmora://instalacion/42/extra", 42}, CasoEnlace{"velmora://instalacion/42?x=1#f", 42},
        CasoEnlace{"VELMORA://Instalacion/42", 42}, CasoEnlace{"velmora://instalacion/%34%32", 42},
        CasoEnlace{"velmora://instalacion/007", 7}, CasoEnlace{"velmora://instalacion/abc", std::nullopt},
        CasoEnlace{"velmora://instalacion/42abc", std::nullopt},
        CasoEnlace{"velmora://instalacion/4.2", std::nullopt},
        CasoEnlace{"velmora://instalacion/5%0A", std::nullopt},
        CasoEnlace{"velmora://instalacion/5%0A/x", std::nullopt},
        CasoEnlace{"velmora://instalacion", std::nullopt}, CasoEnlace{"velmora://instalacion/", std::nullopt},
        CasoEnlace{"velmora://otra/42", std::nullopt}, CasoEnlace{"http://instalacion/42", std::nullopt},
        CasoEnlace{"velmora:instalacion/42", std::nullopt},
        CasoEnlace{"velmora://instalacion/99999999999999999999", std::nullopt}),
    NombreCaso());

// Cada prueba con carpetas XDG propias: xdg-mime escribe en ellas y no en las de otras pruebas.
class ConCarpetas : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        // Saved before the overwrite below so that TearDown can put them back; the variables
        // belong to the whole process and later tests would inherit them.
        _anterior = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
        // Child processes copy the environment when they start, so both variables must be set
        // before the first xdg-mime call.
        qputenv("XDG_DATA_HOME", _dir.filePath(u"datos"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", _dir.filePath(u"config"_s).toUtf8());
        QDir().mkpath(_dir.filePath(u"config"_s));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", _anterior.first);
        qputenv("XDG_CONFIG_HOME", _anterior.second);
    }

    // The last field is the applications folder under the XDG_DATA_HOME set in SetUp. Both must
    // name the same place, or xdg-mime would not find the entry that registration writes.
    RegistroEsquema::Ajustes ajustes(const QString& ejecutable)
    {
        return {u"velmora"_s, u"Velmora Technology"_s, ejecutable, QString(),
                _dir.filePath(u"datos/applications"_s)};
    }

    // Ejecutor real que además anota cada orden.
    RegistroEsquema::Ejecutor anotando()
    {
        return [this](QString programa, QStringList argumentos) {
            // Noted before running, so an order that fails is recorded too. The list copies both
            // values, which leaves them free to be moved in the next line. The lambda keeps this,
            // so the fixture must outlive any registration that uses it.
            _ordenes.append(QStringList{programa} + argumentos);
            return RegistroEsquema::ejecutar(std::move(programa), std::move(argumentos));
        };
    }

    // Un programa que existe: xdg-mime descarta las entradas cuyo programa no está.
    QString programa(const QString& relativa)
    {
        const QString ruta = _dir.filePath(relativa);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The owner's execute bit matters: a plain file at that path would not count as an
        // installed program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    }

    // Asks the system directly, outside anotando(), so these queries do not appear in _ordenes.
    // The result is empty if xdg-mime prints nothing.
    QString manejadorActual()
    {
        QProcess p;
        p.start(u"xdg-mime"_s, RegistroEsquema::argumentosConsulta(u"velmora"_s));
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // A file that cannot be opened reads as an empty string, which lets a test check that nothing
    // was written.
    QString entrada()
    {
        QFile f(_dir.filePath(u"datos/applications/velmora.desktop"_s));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir _dir;
    std::pair<QByteArray, QByteArray> _anterior;
    // One list per order, program first and then its arguments. Tests clear it between
    // registrations to compare only the latest one.
    QList<QStringList> _ordenes;
};

// The two orders of a full registration, in sequence: ask who handles the scheme, then claim it.
// When the entry is already right only the first is expected.
const QStringList consulta{u"xdg-mime"_s, u"query"_s, u"default"_s, u"x-scheme-handler/velmora"_s};
const QStringList elegir{u"xdg-mime"_s, u"default"_s, u"velmora.desktop"_s, u"x-scheme-handler/velmora"_s};

TEST_F(ConCarpetas, RegistraLaEntradaYNoVuelveAEscribirSiYaAbreEsteProgramaEnCualquierCaja)
{
    // The space in the folder name forces the quoted form of Exec checked below.
    const QString exe = programa(u"opt/Velmora Technology/Velmora"_s);
    auto r = esperarTarea(RegistroEsquema::registrar(ajustes(exe), anotando()));
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    EXPECT_EQ(r.valor(), RegistroEsquema::Hecho::Registrado);
    EXPECT_EQ(_ordenes, (QList<QStringList>{consulta, elegir}));
    EXPECT_EQ(manejadorActual(), u"velmora.desktop"_s);
    const QString contenido = entrada();
    EXPECT_TRUE(contenido.startsWith(u"[Desktop Entry]\n"_s));
    EXPECT_TRUE(contenido.contains(u"\nExec=\""_s + exe + u"\" %u\n"_s)) << contenido.toStdString();
    EXPECT_TRUE(contenido.contains(u"\nMimeType=x-scheme-handler/velmora;\n"_s));
    EXPECT_TRUE(contenido.contains(u"\nName=Velmora Technology\n"_s));

    _ordenes.clear();
    // Only the case of the path changes, so it must count as the same program: one query, no
    // claim, and the entry keeps the original spelling.
    r = esperarTarea(RegistroEsquema::registrar(ajustes(exe.toUpper()), anotando()));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), RegistroEsquema::Hecho::YaRegistrado);
    EXPECT_EQ(_ordenes, QList<QStringList>{consulta});
    EXPECT_EQ(entrada(), contenido);

    // Instalado en otra ruta: el esquema pasa al programa nuevo.
    _ordenes.clear();
    const QString otroExe = programa(u"usr/local/velmora/Velmora"_s);
    r = esperarTarea(RegistroEsquema::registrar(ajustes(otroExe), anotando()));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), RegistroEsquema::Hecho::Registrado);
    EXPECT_EQ(_ordenes, (QList<QStringList>{consulta, elegir}));
    // No quotes this time, since this path has no spaces.
    EXPECT_TRUE(entrada().contains(u"\nExec="_s + otroExe + u" %u\n"_s));
    EXPECT_EQ(manejadorActual(), u"velmora.desktop"_s);
}

// The entry on disk is still correct here and only the chosen handler differs, so comparing the
// file alone would wrongly report YaRegistrado.
TEST_F(ConCarpetas, OtroManejadorElegidoHaceQueSeRegistreDeNuevo)
{
    const QString exe = programa(u"opt/velmora/Velmora"_s);
    ASSERT_TRUE(esperarTarea(RegistroEsquema::registrar(ajustes(exe), anotando())).ok());
    QFile otro(_dir.filePath(u"datos/applications/otro.desktop"_s));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write("[Desktop Entry]\nType=Application\nName=Otro\nExec=/bin/true "
               "%u\nMimeType=x-scheme-handler/velmora;\n");
    otro.close();
    QProcess::execute(u"xdg-mime"_s, {u"default"_s, u"otro.desktop"_s, u"x-scheme-handler/velmora"_s});
    // Confirms that the other entry really took over; otherwise the final handler check would hold
    // without any new registration.
    ASSERT_EQ(manejadorActual(), u"otro.desktop"_s);
    _ordenes.clear();
    const auto r = esperarTarea(RegistroEsquema::registrar(ajustes(exe), anotando()));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), RegistroEsquema::Hecho::Registrado);
    EXPECT_EQ(manejadorActual(), u"velmora.desktop"_s);
}

TEST_F(ConCarpetas, SinXdgMimeFallaSinEscribirNada)
{
    const QByteArray path = qgetenv("PATH");
    // The folder is not created, so no program can be found through PATH.
    qputenv("PATH", _dir.filePath(u"vacia"_s).toUtf8());
    const auto r = esperarTarea(RegistroEsquema::registrar(ajustes(u"/opt/v/Velmora"_s)));
    // Restored before the assertions, because a failed ASSERT leaves the function at once and
    // would keep the broken PATH for later tests.
    qputenv("PATH", path);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().mensaje.contains(u"xdg-mime"_s)) << r.error().mensaje.toStdString();
    EXPECT_TRUE(entrada().isEmpty());
}

struct CasoExec
{
    const char* ejecutable;
    const char* exec; // nullptr: no representable
};

class LineaExec : public testing::TestWithParam<CasoExec>
{
};

TEST_P(LineaExec, CitaLaRutaComoPideElFormato)
{
    const auto r = RegistroEsquema::lineaExec(QString::fromUtf8(GetParam().ejecutable));
    if (GetParam().exec == nullptr) {
        EXPECT_FALSE(r.ok());
    } else {
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.valor(), QString::fromUtf8(GetParam().exec));
    }
}

// Two layers of escaping apply. Inside quotes, a double quote, backtick, dollar or backslash gets
// a backslash, and then each backslash is doubled for the file: a"b\c becomes a\\"b\\\\c. A
// percent sign is doubled but does not by itself call for quotes, and neither does ñ. A newline is
// refused because it would start another key line in the entry.
INSTANTIATE_TEST_SUITE_P(
    Enlaces, LineaExec,
    testing::Values(CasoExec{"/opt/velmora/Velmora", R"(/opt/velmora/Velmora %u)"},
                    CasoExec{"/home/ana/Mis programas/Velmora", R"("/home/ana/Mis programas/Velmora" %u)"},
                    CasoExec{"/tmp/100%/Velmora", R"(/tmp/100%%/Velmora %u)"},
                    CasoExec{"/tmp/$HOME/`id`/Velmora", R"("/tmp/\\$HOME/\\`id\\`/Velmora" %u)"},
                    CasoExec{"/tmp/a\"b\\c/Velmora", R"("/tmp/a\\"b\\\\c/Velmora" %u)"},
                    CasoExec{"/tmp/año/Velmora", R"(/tmp/año/Velmora %u)"},
                    CasoExec{"/tmp/a b%/Velmora", R"("/tmp/a b%%/Velmora" %u)"},
                    CasoExec{"/tmp/a\nExec=evil", nullptr}, CasoExec{"", nullptr}),
    NombreCaso());

class EnlacesAppPrueba : public ConCarpetas
{
protected:
    void SetUp() override
    {
        // Must come first: programa() and ajustes() work inside the folders prepared there.
        ConCarpetas::SetUp();
        _enlaces =
            std::make_unique<EnlacesApp>(&_entrega, ajustes(programa(u"opt/velmora/Velmora"_s)), anotando());
        // Connected before any test calls iniciar(), so the end of registration cannot be missed.
        QObject::connect(_enlaces.get(), &EnlacesApp::registroTerminado, [this] { _registrado = true; });
    }

    // El registro en segundo plano usa el ejecutor de esta prueba: se espera a que acabe.
    void TearDown() override
    {
        // No recorded orders is taken to mean that registration did not start; waiting then would
        // use up the full 10 seconds and fail.
        if (!_ordenes.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return _registrado; }, 10000));
        }
        // Last on purpose: with the old XDG values back, a registration still running would act on
        // folders outside the test.
        ConCarpetas::TearDown();
    }

    bool _registrado = false;

    // Only the third argument is a link, so the expected starting id is 7. Declared before
    // _enlaces, which holds a pointer to it and is therefore destroyed first.
    EntregaEnlaces _entrega{QStringList{u"--verbose"_s, u"/tmp/fichero.txt"_s, u"velmora://instalacion/7"_s}};
    std::unique_ptr<EnlacesApp> _enlaces;
};

TEST_F(EnlacesAppPrueba, IniciarDosVecesRegistraYEscuchaUnaVez)
{
    QSignalSpy terminado(_enlaces.get(), &EnlacesApp::registroTerminado);
    _enlaces->iniciar();
    _enlaces->iniciar();
    ASSERT_TRUE(terminado.wait(10000));
    // Gives a second registration, if one had been started, a chance to show up in the counts
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(_ordenes, (QList<QStringList>{consulta, elegir}));
    EXPECT_EQ(manejadorActual(), u"velmora.desktop"_s);

    std::vector<qint64> abiertas;
    _enlaces->setAbrirInstalacion([&](qint64 id) { abiertas.push_back(id); });
    _entrega.entregar(u"velmora://instalacion/42"_s);
    // El enlace de la línea de órdenes quedó pendiente y llega al poner el manejador; luego el nuevo, una
    // vez.
    EXPECT_EQ(abiertas, (std::vector<qint64>{7, 42}));
    EXPECT_EQ(terminado.count(), 1);
}

TEST_F(EnlacesAppPrueba, SinManejadorQuedaElUltimoYSeEntregaAlPonerlo)
{
    _enlaces->iniciar();
    QCoreApplication::processEvents();
    EXPECT_EQ(_enlaces->pendiente(), 7);
    _entrega.entregar(u"velmora://instalacion/42"_s);
    _entrega.entregar(u"velmora://otra/5"_s);
    _entrega.entregar(u"velmora://instalacion/abc"_s);
    _entrega.entregar(u"velmora://instalacion/43"_s);
    // 42 replaced 7, the two links without a valid id left it alone, and 43 replaced it: one slot,
    // not a queue.
    EXPECT_EQ(_enlaces->pendiente(), 43);

    // Quitar el manejador (usuario sin la pestaña de enlaces) deja los enlaces pendientes.
    _enlaces->setAbrirInstalacion({});
    _entrega.entregar(u"velmora://instalacion/44"_s);
    EXPECT_EQ(_enlaces->pendiente(), 44);

    std::vector<qint64> abiertas;
    _enlaces->setAbrirInstalacion([&](qint64 id) { abiertas.push_back(id); });
    // Delivered inside the call that sets the handler, and only the latest id; 7, 42 and 43 are
    // gone.
    EXPECT_EQ(abiertas, std::vector<qint64>{44});
    EXPECT_FALSE(_enlaces->pendiente().has_value());
    _entrega.entregar(u"velmora://instalacion/45"_s);
    // With a handler in place the id goes straight to it and the pending slot stays empty.
    EXPECT_EQ(abiertas, (std::vector<qint64>{44, 45}));
    EXPECT_FALSE(_enlaces->pendiente().has_value());
}

TEST_F(EnlacesAppPrueba, UnEnlaceNoValidoSeAnotaYLaEscuchaSigue)
{
    _enlaces->iniciar();
    QCoreApplication::processEvents();
    std::vector<qint64> abiertas;
    _enlaces->setAbrirInstalacion([&](qint64 id) { abiertas.push_back(id); });
    // A space in the host and a broken percent code: it yields no id, and the valid link after it
    // must still arrive, behind the 7 from the command line.
    _entrega.entregar(u"velmora://insta lacion/%zz"_s);
    _entrega.entregar(u"velmora://instalacion/8"_s);
    EXPECT_EQ(abiertas, (std::vector<qint64>{7, 8}));
}

} // namespace EnlacesAppTest
