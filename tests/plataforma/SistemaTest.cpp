/*
 * Exercises the platform services against the running system: folders, child processes, name
 * lookup, fonts, Qt translations and the starting folder of file dialogs. Each test calls a
 * service directly and checks the result it hands back; asynchronous calls are driven to their end
 * with esperar or QCoro::waitFor. Two tests point XDG variables at a temporary directory and write
 * the earlier values back at the end, because the environment is shared by the whole process and
 * later tests would read it too. The lookup test runs its time limit on a simulated clock.
 */
#include "RelojFalso.h"

#include "Plataforma/Conectividad/Conectividad.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Sistema/Procesos.h"
#include "Plataforma/Sistema/TraduccionesQt.h"

#include "Esperar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextLayout>

#include <QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

TEST(Carpetas, DocumentosSiguenAXdgYSeCrean)
{
    QTemporaryDir base;
    const QByteArray anterior = qgetenv("XDG_DOCUMENTS_DIR");
    // The name has a space and a non-ASCII letter, so the path must survive the trip through UTF-8
    // bytes. Nothing here creates the folder: its existence after the call shows that documentos()
    // made it.
    const QString documentos = base.filePath(u"Documentos ñ"_s);
    qputenv("XDG_DOCUMENTS_DIR", documentos.toUtf8());
    EXPECT_EQ(Carpetas::documentos(), documentos);
    EXPECT_TRUE(QDir(documentos).exists());
    qputenv("XDG_DOCUMENTS_DIR", anterior);
    EXPECT_TRUE(QDir(Carpetas::temporal()).exists());
    EXPECT_TRUE(Carpetas::datosAplicacion().endsWith(u"/Velmora"_s));
}

TEST(Procesos, LosArgumentosLleganTalCualSinShell)
{
    // A shell would split this at the semicolon, run both substitutions and follow the pipe and
    // the redirection. As one argument it reaches printf whole and comes back identical, with no
    // newline to trim.
    const QString raro = u"a b; echo inyectado $(id) `id` | cat > /tmp/x"_s;
    auto r = esperar(Procesos::ejecutar(u"printf"_s, {u"%s"_s, raro}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.valor().codigo, 0);
    EXPECT_EQ(QString::fromUtf8(r.valor().salida), raro);

    // A program that runs and exits with a code other than zero still counts as ok(), and the code
    // travels in valor(). The error side is for one that cannot start or outlives its limit, so
    // callers must look at both.
    auto codigo = esperar(Procesos::ejecutar(u"sh"_s, {u"-c"_s, u"exit 4"_s}));
    ASSERT_TRUE(codigo.ok());
    EXPECT_EQ(codigo.valor().codigo, 4);

    EXPECT_FALSE(esperar(Procesos::ejecutar(u"/no/existe/programa"_s, {})).ok());
    // The child wants 30 s and gets 200 ms, so the failure comes from the limit.
    EXPECT_FALSE(esperar(Procesos::ejecutar(u"sleep"_s, {u"30"_s}, 200ms)).ok());
    EXPECT_FALSE(Procesos::abrirArchivo(u"/no/existe.pdf"_s).ok());
    EXPECT_FALSE(Procesos::abrirUrl(u"no es una url"_s).ok());
}

TEST(Conectividad, ResuelveLocalhostYNoUnNombreInexistente)
{
    RelojFalso reloj;
    // The three lookups start before any is awaited, so their limits run over the same simulated
    // time and a single advance of 6 s covers them.
    auto local = Conectividad::resuelve(u"localhost"_s, 6s);
    auto inexistente = Conectividad::resuelve(u"no-existe.invalid"_s, 6s);
    auto vacio = Conectividad::resuelve(u""_s, 6s);
    // El límite corre en el reloj simulado: al pasar 6 s, lo que no respondió da false.
    EXPECT_TRUE(QCoro::waitFor(local));
    // Localhost is awaited before this step; advancing first could let the limit win over its
    // answer.
    reloj.avanzar(6s);
    EXPECT_FALSE(QCoro::waitFor(inexistente));
    EXPECT_FALSE(QCoro::waitFor(vacio));
}

TEST(Fuentes, RegistradasYFuturaSobreSuSustituta)
{
    EXPECT_EQ(Fuentes::registrar(), QStringList());
    // QFontInfo describes the font really matched, not the one requested, which is how the
    // substitution becomes visible.
    const QFontInfo futura(Fuentes::fuente(u"Futura Bold Condensed BT"_s, 20));
    EXPECT_EQ(futura.family(), u"Roboto Condensed"_s);
    EXPECT_EQ(futura.weight(), QFont::Bold);
    // El nombre también se resuelve por sustitución en un QFont normal.
    EXPECT_EQ(QFontInfo(QFont(u"Futura Bold Condensed BT"_s)).family(), u"Roboto Condensed"_s);
    EXPECT_EQ(QFontInfo(Fuentes::fuente(u"Inter"_s, 14, QFont::DemiBold)).family(), u"Inter"_s);
    EXPECT_EQ(QFontInfo(Fuentes::fuente(u"Roboto"_s, 14)).family(), u"Roboto"_s);

    // Los iconos se escriben por nombre: la ligadura da un solo glifo.
    QTextLayout disposicion(u"push_pin"_s, Fuentes::fuente(u"Material Icons Round"_s, 24));
    // Glyph runs exist only once a line has been created between these two calls.
    disposicion.beginLayout();
    disposicion.createLine();
    disposicion.endLayout();
    const auto tiradas = disposicion.glyphRuns();
    ASSERT_EQ(tiradas.size(), 1);
    EXPECT_EQ(tiradas.first().rawFont().familyName(), u"Material Icons Round"_s);
    // The name has eight characters; without the ligature there would be one glyph for each
    // instead of a single icon.
    EXPECT_EQ(tiradas.first().glyphIndexes().size(), 1);
}

// Los textos de Qt (los botones estándar, el diálogo de archivos) salen en español.
TEST(TraduccionesQt, LosDialogosDeQtHablanEspanol)
{
    ASSERT_TRUE(TraduccionesQt::instalar());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancelar"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), u"Guardar"_s);
    // Only a difference from the source text is required, so the exact Spanish wording may vary.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), u"Look in:"_s);
}

// Los diálogos de imágenes empiezan en Imágenes y los demás en Documentos; después, en la última carpeta
// usada para su clase (sin mezclar las clases), y una carpeta que ya no existe no cuenta.
TEST(DialogoArchivos, EmpiezanDondeCorrespondeYLuegoDondeSeDejo)
{
    QTemporaryDir raiz;
    const QDir d(raiz.path());
    ASSERT_TRUE(d.mkpath(u"Imagenes"_s) && d.mkpath(u"Documentos"_s) && d.mkpath(u"obra/fotos"_s));
    const QByteArray antes[] = {qgetenv("XDG_PICTURES_DIR"), qgetenv("XDG_DOCUMENTS_DIR")};
    qputenv("XDG_PICTURES_DIR", d.filePath(u"Imagenes"_s).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", d.filePath(u"Documentos"_s).toUtf8());
    using DialogoArchivos::Clase;

    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Imagen), d.filePath(u"Imagenes"_s));
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Documento), d.filePath(u"Documentos"_s));
    EXPECT_EQ(DialogoArchivos::sugerido(Clase::Documento, u"Sala.png"_s),
              d.filePath(u"Documentos/Sala.png"_s));

    // A file path is remembered by its folder: obra/fotos/portada.jpg leaves obra/fotos, although
    // the file itself was never created.
    DialogoArchivos::recordar(Clase::Imagen, d.filePath(u"obra/fotos/portada.jpg"_s));
    // An empty path is ignored, so documents still start in Documentos.
    DialogoArchivos::recordar(Clase::Documento, QString());
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Imagen), d.filePath(u"obra/fotos"_s));
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Documento), d.filePath(u"Documentos"_s));
    DialogoArchivos::recordar(Clase::Documento, d.filePath(u"obra"_s));
    // A bare name is joined to the starting folder, but an absolute path comes back untouched,
    // even with obra remembered.
    EXPECT_EQ(DialogoArchivos::sugerido(Clase::Documento, u"/tmp/x.svg"_s), u"/tmp/x.svg"_s);
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Documento), d.filePath(u"obra"_s));

    // Sin Imágenes, las imágenes empiezan en Documentos.
    ASSERT_TRUE(QDir(d.filePath(u"obra"_s)).removeRecursively());
    // Removing obra took both remembered folders with it. Images therefore fall from obra/fotos to
    // Imagenes, and with that gone too, to Documentos.
    ASSERT_TRUE(d.rmdir(u"Imagenes"_s));
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Imagen), d.filePath(u"Documentos"_s));
    EXPECT_EQ(DialogoArchivos::carpetaInicial(Clase::Documento), d.filePath(u"Documentos"_s));
    qputenv("XDG_PICTURES_DIR", antes[0]);
    qputenv("XDG_DOCUMENTS_DIR", antes[1]);
}
