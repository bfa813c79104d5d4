// El navegador de una carpeta en manos de una persona: el administrador abre "Contratos 2025" desde la
// pestaña de archivos, entra en una subcarpeta por su tarjeta y vuelve por la ficha de la ruta, abre un PDF,
// una imagen (la galería empieza en ella) y un vídeo, sube un archivo por el diálogo y lo reemplaza
// subiéndolo otra vez (la fila conserva su id), y crea una subcarpeta con el formulario y su selector de
// iconos. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "GrabadorMp4.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "../plataforma/visores/DocumentosPrueba.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/FormularioSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/SelectorIconosSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/DropUploadArea.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace CarpetaRecorridoTest {

// Prepares a known folder in the test database and storage, then drives the real window through it
// in a single long test. The two free functions build image and video bytes in memory, the fixture
// stores them before the login, and its helpers find the folder screen, its rows and database
// values. Steps in the test depend on the ones before: file and subfolder counts grow from 5 files
// and 1 subfolder as it uploads and creates, so a step moved or removed changes the numbers
// expected later. Results are checked on screen and, for uploads and the new subfolder, also with
// SQL.
QByteArray png(QColor color)
{
    QImage imagen(240, 160, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension from which Qt could deduce it.
    imagen.save(&b, "PNG");
    return bytes;
}

// Un MP4 H.264 corto (una franja clara que cruza un fondo azul), escrito con el grabador del programa.
QByteArray clip()
{
    // The directory is deleted when the function returns, so the clip has to be read into memory
    // before then.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.path() + u"/clip.mp4"_s;
    GrabadorMp4 grabador;
    if (grabador.iniciar(ruta, 320, 240, 10, 400'000) != GrabadorMp4::correcto)
        return {};
    for (int i = 0; i < 20; ++i) {
        QImage imagen(320, 240, QImage::Format_RGBA8888);
        imagen.fill(QColor(30, 60, 140));
        QPainter p(&imagen);
        // The stripe moves 15 pixels per frame: x is 0 in the first frame and 285 in the last (i =
        // 19), so its 20 pixels always fit inside the 320 wide image.
        p.fillRect(QRect(i * 15, 0, 20, 240), QColor(240, 240, 240));
        // Painting has to end before the pixels are read below.
        p.end();
        // An RGBA row takes 320 * 4 = 1280 bytes, already a multiple of four, so the image has no
        // row padding and each frame is exactly 307200 contiguous bytes.
        const QByteArray rgba(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
        if (grabador.anadir(rgba, 320, 1) != GrabadorMp4::correcto)
            return {};
    }
    // The recording is closed before the file is read back, so that the bytes returned are those
    // of a complete file.
    if (grabador.terminar() != GrabadorMp4::correcto)
        return {};
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture that leaves "demo-contratos" with five files and one empty subfolder, and replaces the
// file dialog with a fixed answer. The rows and objects it creates stay after the test; the next
// SetUp clears them.
class CarpetaRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        auto& bd = BaseDatosPrueba::instancia();
        // The cleanup makes the run repeatable: it removes files, objects and subfolders left by
        // an earlier run, including the "Certificados" folder the test creates. Without it the
        // fixed id 'rc-obras' would already exist and the counts of 5 files and 1 subfolder would
        // not hold.
        bd.ejecutar(
            "DELETE FROM public.archivos WHERE carpeta_id IN ('demo-contratos', 'rc-obras');"
            "DELETE FROM public.carpetas WHERE parent_id = 'demo-contratos';"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos' AND name LIKE 'demo-contratos/%';"
            "INSERT INTO public.carpetas (id, parent_id, nombre, icono_codepoint, color_icono, "
            "color_fondo_icono) VALUES ('rc-obras', 'demo-contratos', 'Obras', 59530, 4280391411, "
            "4293718271);"
            "INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES "
            "(1, 'rc-obras', true, true)");
        auto& servidor = ServidorBackendPrueba::instancia();
        ClienteBackend cliente(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        // The test relies on this exact set: five rows, a PDF of three pages and two PNG images
        // for a gallery of two. The spreadsheet holds just two bytes because its content is never
        // displayed.
        const std::vector<std::pair<QString, QByteArray>> archivos = {
            {u"Plano planta.pdf"_s, DocumentosPrueba::pdf(3, {u"Planta baja"_s})},
            {u"fachada.png"_s, png(QColor(190, 120, 60))},
            {u"acceso.png"_s, png(QColor(60, 140, 190))},
            {u"visita.mp4"_s, clip()},
            {u"presupuesto.xlsx"_s, QByteArray("PK")}};
        for (const auto& [nombre, bytes] : archivos) {
            // Catches a generator that failed, above all clip(), and names the file instead of
            // letting a viewer fail much later.
            ASSERT_FALSE(bytes.isEmpty()) << nombre.toStdString();
            const QString objeto = AlmacenArchivos::nombreSeguro(nombre);
            // Each file needs both a row and a stored object. The row keeps the visible name and
            // the safe name, and the safe name is also the last part of the object path, as in
            // "Acta de obra.pdf" and "Acta_de_obra.pdf".
            bd.consultar(
                "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ('demo-contratos', "
                "$1, $2) RETURNING id",
                {nombre.toStdString(), objeto.toStdString()});
            CuboAlmacenamiento::OpcionesSubida o;
            o.sobrescribir = true;
            ASSERT_TRUE(
                esperar(cliente.cubo(u"archivos"_s).subir(u"demo-contratos/"_s + objeto, bytes, o)).ok());
        }
        const QString acta = _dir.filePath(u"Acta de obra.pdf"_s);
        QFile f(acta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DocumentosPrueba::pdf(1, {u"Acta"_s}));
        f.close();
        // Stands in for the system file dialog: every press of the upload button gets this same
        // path, which is how the test uploads the same file twice. The path is captured by value,
        // so it outlives this function.
        CarpetaScreen::fijarSelectorArchivo([acta](QWidget*) { return acta; });
    }
    void TearDown() override
    {
        // The selector is set on the class and not on one screen, so it is cleared here to keep it
        // from reaching later tests.
        CarpetaScreen::fijarSelectorArchivo({});
        Recorrido::Prueba::TearDown();
    }

    // Waits until the folder has loaded its path and at least one file row, so it is no use for an
    // empty folder. A timeout is recorded as a non-fatal failure and the pointer may then be null,
    // which is why the caller asserts it.
    CarpetaScreen* carpeta()
    {
        CarpetaScreen* c = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            c = llamado<CarpetaScreen>(u"carpetaScreen"_s);
            return c && !c->cargando() && !c->ruta().isEmpty() && !c->filasArchivo().isEmpty();
        })) << "no se abre la carpeta";
        asentar();
        return c;
    }

    // Goes from the visible name to the record id and from there to the widget, whose object name
    // is "archivo_" plus that id. If nothing matches it records a failure and returns null.
    QWidget* fila(CarpetaScreen* c, const QString& nombre)
    {
        for (const auto& f : c->archivos())
            if (AlmacenArchivos::texto(f, "nombre") == nombre)
                for (QWidget* w : c->filasArchivo())
                    if (w->objectName() == u"archivo_"_s + AlmacenArchivos::texto(f, "id"))
                        return w;
        ADD_FAILURE() << "no hay fila " << nombre.toStdString();
        return nullptr;
    }

    // Gives the first cell of the first row as text, or an empty string when the query returns no
    // rows.
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }

    // Holds the files to upload; it lives as long as the fixture, so their paths stay valid for
    // the whole test, and it is deleted with it.
    QTemporaryDir _dir;
};

TEST_F(CarpetaRecorrido, RecorreAbreSubeReemplazaYCreaUnaSubcarpeta)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Archivos"_s);
    ArchivosScreen* pestana = nullptr;
    // Only a visible screen is taken, and it must have its folders, its cards and the
    // administrator state ready, since the steps below need the upload and subfolder buttons.
    ASSERT_TRUE(esperarQue([&] {
        for (auto* a : ventana()->findChildren<ArchivosScreen*>())
            if (Recorrido::seVe(a))
                pestana = a;
        return pestana && pestana->carpetas() && !pestana->tarjetas().isEmpty() && pestana->esAdmin();
    }));
    asentar();
    TarjetaCarpetaRaiz* contratos = nullptr;
    for (auto* t : pestana->tarjetas())
        if (t->nombre() == u"Contratos 2025"_s)
            contratos = t;
    ASSERT_TRUE(contratos);
    clic(contratos, QPoint(200, contratos->height() / 2));
    CarpetaScreen* c = carpeta();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->tarjetasSubcarpeta().size(), 1);
    EXPECT_EQ(c->filasArchivo().size(), 5);
    EXPECT_TRUE(Recorrido::seVe(c->botonSubir()));
    comprobarFotograma(u"carpeta"_s);
    captura(u"carpeta"_s);

    // A la subcarpeta por su tarjeta y de vuelta por la ficha de la raíz.
    clic(c->tarjetasSubcarpeta().first());
    // A path of two entries means the root folder and the subfolder, which are also the two chips
    // checked below.
    ASSERT_TRUE(esperarQue(
        [&] { return c->carpetaIdActual() == u"rc-obras"_s && !c->cargando() && c->ruta().size() == 2; }));
    asentar();
    EXPECT_TRUE(Recorrido::seVe(c->vistaVacia()));
    ASSERT_EQ(c->fichas().size(), 2);
    comprobarFotograma(u"subcarpeta"_s);
    clic(c->fichas().first());
    ASSERT_TRUE(esperarQue(
        [&] { return c->carpetaIdActual() == u"demo-contratos"_s && c->filasArchivo().size() == 5; }));
    asentar();

    // El PDF, encima de la carpeta; su flecha lo cierra.
    clic(fila(c, u"Plano planta.pdf"_s), QPoint(120, 20));
    ASSERT_TRUE(esperarQue([&] { return c->tipoVisor() == u"pdf"_s; }));
    auto* pdf = c->visor()->findChild<VisorPDFScreen*>();
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(esperarQue([&] { return pdf->paginas() == 3; }));
    asentar();
    comprobarFotograma(u"pdf"_s);
    clic(pdf->findChild<QWidget*>(u"cerrarVisor"_s));
    ASSERT_TRUE(esperarQue([&] { return c->visor() == nullptr; }));
    asentar();

    // La segunda imagen: la galería empieza en ella.
    clic(fila(c, u"acceso.png"_s), QPoint(120, 20));
    ASSERT_TRUE(esperarQue([&] { return c->tipoVisor() == u"png"_s; }));
    auto* galeria = qobject_cast<VisorImagenScreen*>(c->visor());
    ASSERT_TRUE(galeria);
    ASSERT_TRUE(esperarQue([&] { return !galeria->cargando() && galeria->galeria().size() == 2; }));
    // Compared by name through the current index, so the check does not depend on the order in
    // which the gallery sorts its images.
    EXPECT_EQ(galeria->galeria()[galeria->indiceActual()].nombre, u"acceso.png"_s);
    // Knowing the list of images is not enough: the current one must also have left the loading
    // state before the frame is compared.
    ASSERT_TRUE(esperarQue([&] {
        return galeria->estadoImagen(galeria->indiceActual()) != VisorImagenScreen::EstadoImagen::Cargando;
    }));
    asentar();
    comprobarFotograma(u"galeria"_s);
    clic(galeria->findChild<QWidget*>(u"volverGaleria"_s));
    ASSERT_TRUE(esperarQue([&] { return c->visor() == nullptr; }));
    asentar();

    // El vídeo, en su página; su flecha vuelve a la carpeta.
    clic(fila(c, u"visita.mp4"_s), QPoint(120, 20));
    VisorVideoScreen* video = nullptr;
    // The video is searched for in the whole window, not under c->visor() as the PDF is, because
    // it opens in a page of its own.
    ASSERT_TRUE(esperarQue([&] { return (video = llamado<VisorVideoScreen>(u"visorVideo"_s)) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return !video->cargando(); }, 30000));
    asentar();
    captura(u"video"_s);
    clic(video->findChild<QWidget*>(u"cerrarVisor"_s));
    ASSERT_TRUE(esperarQue([&] { return c->tipoVisor().isEmpty() && Recorrido::seVe(c); }));
    asentar();

    // Sin visor: el panel con su nombre y "Cerrar".
    clic(fila(c, u"presupuesto.xlsx"_s), QPoint(120, 20));
    ASSERT_TRUE(esperarQue([&] { return c->tipoVisor() == u"xlsx"_s; }));
    asentar();
    EXPECT_TRUE(conTexto(u"No hay visor para \"presupuesto.xlsx\""_s));
    captura(u"sin_visor"_s);
    clicEn(u"Cerrar"_s, c->visor());
    ASSERT_TRUE(esperarQue([&] { return c->visor() == nullptr; }));
    asentar();

    // Subir por el diálogo y otra vez el mismo: una fila, con su id.
    clic(c->botonSubir());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo subido correctamente"_s) != nullptr; }));
    // The five initial files plus the new one.
    ASSERT_TRUE(esperarQue([&] { return c->filasArchivo().size() == 6 && !c->subiendo(); }));
    const std::string id =
        columna("SELECT id FROM public.archivos WHERE nombre = 'Acta de obra.pdf' AND activo");
    ASSERT_FALSE(id.empty());
    asentar();
    comprobarFotograma(u"subido"_s);
    // The second upload shows the same message, so the first one has to be gone; otherwise the
    // next wait would be met by the old notice.
    quieto(4s);
    clic(c->botonSubir());
    ASSERT_TRUE(
        esperarQue([&] { return conTexto(u"Archivo subido correctamente"_s) != nullptr && !c->subiendo(); }));
    EXPECT_EQ(c->filasArchivo().size(), 6);
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE nombre = 'Acta de obra.pdf' AND activo"),
              "1");
    // An unchanged id shows that the second upload updated the existing row instead of deleting it
    // and inserting another.
    EXPECT_EQ(columna("SELECT id FROM public.archivos WHERE nombre = 'Acta de obra.pdf' AND activo"), id);
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE name = 'demo-contratos/Acta_de_obra.pdf'"),
              "1");
    quieto(4s);

    // Una subcarpeta nueva con el formulario y un icono del selector.
    clic(c->botonSubcarpeta());
    FormularioSubcarpeta* formulario = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* f : ventana()->findChildren<FormularioSubcarpeta*>())
            if (f->isVisible())
                formulario = f;
        // The keys typed next go to whatever has the focus, so the name field must have it first.
        return formulario && formulario->campoNombre()->hasFocus();
    }));
    asentar();
    teclear(u"Certificados"_s);
    clic(formulario->selectorIcono());
    SelectorIconosSubcarpeta* selector = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* s : ventana()->findChildren<SelectorIconosSubcarpeta*>())
            if (s->isVisible())
                selector = s;
        return selector != nullptr;
    }));
    asentar();
    auto* rejilla = selector->rejilla();
    ASSERT_GT(rejilla->cuantos(), 3);
    // The code is noted before the click because choosing an icon closes the selector. The same
    // number is then expected in the form and, once saved, in the database.
    const int elegido = rejilla->icono(3).codigoGuardado();
    clic(rejilla, rejilla->celda(3).center());
    ASSERT_TRUE(esperarQue([&] { return !selector->isVisible(); }));
    asentar();
    EXPECT_EQ(formulario->valores().icono.codigoGuardado(), elegido);
    clic(formulario->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return c->tarjetasSubcarpeta().size() == 2 && !c->cargando(); }));
    asentar();
    EXPECT_EQ(
        columna("SELECT icono_codepoint FROM public.carpetas WHERE nombre = 'Certificados' AND parent_id = "
                "'demo-contratos'"),
        std::to_string(elegido));
    comprobarFotograma(u"subcarpeta_creada"_s);
    captura(u"subcarpeta_creada"_s);
    quieto(4s);

    // El velo del área al pasar archivos por encima. Bajo el Xvfb no hay un gestor de archivos del que
    // arrastrar: el arrastre llega como lo entrega Qt, con sus sucesos de entrada y salida.
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(_dir.filePath(u"Acta de obra.pdf"_s))});
    DropUploadArea* area = c->areaSoltar();
    // The event only points to the MIME data, so that object is declared first and stays alive
    // until the drag has ended.
    QDragEnterEvent entra(area->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &entra);
    ASSERT_TRUE(entra.isAccepted());
    ASSERT_TRUE(esperarQue([&] { return area->opacidad() > 0.99; }));
    avanzar(450ms);
    captura(u"soltar"_s);
    QDragLeaveEvent sale;
    QCoreApplication::sendEvent(area, &sale);
    ASSERT_TRUE(esperarQue([&] { return !area->arrastrando(); }));
    asentar();

    // La capa de progreso de una tanda de dos: su título con el número del archivo.
    const QString otro = _dir.filePath(u"Anexo.pdf"_s);
    {
        // The inner block closes the file, which writes out its contents before the upload reads
        // it.
        QFile f(otro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DocumentosPrueba::pdf(1, {u"Anexo"_s}));
    }
    QStringList titulos;
    // Connected before the upload starts so that no progress is missed. Each distinct title is
    // stored once, and the picture is taken when the title of the second file first appears. The
    // list is captured by reference, so the uploads must finish while this function is still
    // running, as the wait below ensures.
    QObject::connect(c, &CarpetaScreen::progresoCambiado, c, [&] {
        if (!c->subiendo() || titulos.contains(c->tituloOverlayCarga()))
            return;
        titulos << c->tituloOverlayCarga();
        if (c->actualLote() == 2)
            pintadoNuevo().save(QStringLiteral(VELMORA_DIR_BUILD) +
                                u"/recorridos/CarpetaRecorrido_lote.png"_s);
    });
    c->subirArchivosDesdeDrag({otro, _dir.filePath(u"Acta de obra.pdf"_s)}, c->carpetaIdActual());
    ASSERT_TRUE(esperarQue(
        [&] { return conTexto(u"Archivos subidos correctamente"_s) != nullptr && !c->subiendo(); }));
    EXPECT_TRUE(titulos.contains(u"Subiendo archivo 2 de 2…"_s));
    // The batch has two files but adds one row: "Anexo.pdf" is new and "Acta de obra.pdf" replaces
    // the one already there, so 6 becomes 7 and not 8.
    EXPECT_EQ(c->filasArchivo().size(), 7);
    asentar();
}

} // namespace CarpetaRecorridoTest
