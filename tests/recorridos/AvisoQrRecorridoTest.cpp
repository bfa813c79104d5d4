// El aviso de los códigos QR en manos de una persona, en "Archivos": un administrador envía a la papelera un
// archivo que abre un código QR, lee el aviso y sigue con "Borrar igualmente"; después pide borrar una
// subcarpeta cuyos archivos abren dos códigos, cierra el aviso con Escape y, la segunda vez, cancela (la
// subcarpeta y sus archivos siguen). Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el
// teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo
// estado.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace AvisoQrRecorridoTest {

// The fixture plants known rows and stored objects before the test, then drives the window through
// helpers that look widgets up by object name. The database ids kept in `ids` tie both halves
// together, because the file rows on screen are named after them.
class AvisoQrRecorrido : public Recorrido::Prueba
{
protected:
    // A failed ASSERT here leaves SetUp at once. GoogleTest then skips the test body but still
    // runs TearDown, so partly planted data never reaches the steps below.
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        auto& bd = BaseDatosPrueba::instancia();
        // Cleaning comes before inserting because TearDown removes only the codes: the folder and
        // its files may still be there from an earlier run and would clash with the fixed id
        // 'rc-qr'. The deletes are broad, taking every file and every direct subfolder of
        // 'demo-contratos', so nothing else should keep data there.
        bd.ejecutar(
            "DELETE FROM public.codigos_qr WHERE codigo LIKE 'recqr%';"
            "DELETE FROM public.archivos WHERE carpeta_id IN ('demo-contratos', 'rc-qr');"
            "DELETE FROM public.carpetas WHERE parent_id = 'demo-contratos';"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos' AND "
            "(name LIKE 'demo-contratos/%' OR name LIKE 'rc-qr/%');"
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('rc-qr', 'demo-contratos', "
            "'Carteles');"
            "INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES "
            "(1, 'rc-qr', true, true)");
        auto& servidor = ServidorBackendPrueba::instancia();
        ClienteBackend cliente(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        // The rows are written straight to the database, but the objects are uploaded through the
        // client, which therefore signs in first.
        ASSERT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        const std::vector<std::pair<QString, QString>> archivos = {
            {u"demo-contratos"_s, u"Ficha bomba.pdf"_s},
            {u"demo-contratos"_s, u"notas.txt"_s},
            {u"rc-qr"_s, u"Cartel entrada.pdf"_s},
            {u"rc-qr"_s, u"Cartel salida.pdf"_s}};
        // One `objeto` value goes into both safe_name and the upload path, so the row and the
        // stored object agree. For the third pair the path is "rc-qr/" followed by the safe form
        // of "Cartel entrada.pdf".
        for (const auto& [carpeta, nombre] : archivos) {
            const QString objeto = AlmacenArchivos::nombreSeguro(nombre);
            ids[nombre] =
                bd.consultar("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ($1, "
                             "$2, $3) RETURNING id",
                             {carpeta.toStdString(), nombre.toStdString(), objeto.toStdString()})[0][0];
            CuboAlmacenamiento::OpcionesSubida o;
            o.sobrescribir = true;
            ASSERT_TRUE(
                esperar(
                    cliente.cubo(u"archivos"_s).subir(carpeta + u'/' + objeto, QByteArray("contenido"), o))
                    .ok());
        }
        // One code opens a file of 'demo-contratos' and two open the files of 'rc-qr', which gives
        // the test both the singular and the plural notice; notas.txt has none. The ids are held
        // as text, hence the bigint casts.
        bd.consultar("INSERT INTO public.codigos_qr (codigo, nombre, tipo, archivo_id) VALUES "
                     "('recqr001', 'Bomba sala de máquinas', 'archivo', $1::bigint), "
                     "('recqr002', 'Puerta principal', 'archivo', $2::bigint), "
                     "('recqr003', 'Salida de emergencia', 'archivo', $3::bigint) RETURNING id",
                     {ids[u"Ficha bomba.pdf"_s], ids[u"Cartel entrada.pdf"_s], ids[u"Cartel salida.pdf"_s]});
    }

    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.codigos_qr WHERE codigo LIKE 'recqr%'");
        Recorrido::Prueba::TearDown();
    }

    // The screen is looked up again on each poll, since it may not exist yet. At least one file
    // row is required, so a folder without files would run into the timeout. A timeout is recorded
    // without stopping, and the result may then be null, which is why the caller asserts it.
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

    // A row is matched by id and not by its visible text: a file stored with id 57 is the widget
    // "archivo_57". When nothing matches, the failure is recorded and null is returned, which
    // `clicDerecho` rejects.
    QWidget* filaArchivo(CarpetaScreen* c, const QString& nombre)
    {
        for (QWidget* w : c->filasArchivo())
            if (w->objectName() == u"archivo_"_s + QString::fromStdString(ids[nombre]))
                return w;
        ADD_FAILURE() << "no hay fila " << nombre.toStdString();
        return nullptr;
    }

    // Events go to the top-level window, so the point is first mapped from the widget's
    // coordinates to the window's. The pointer moves there and time advances before the press,
    // letting the hover be handled first.
    void clicDerecho(QWidget* w, QPoint punto)
    {
        ASSERT_TRUE(w);
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint enVentana = w->mapTo(w->window(), punto);
        QTest::mouseMove(ventanaW, enVentana);
        avanzar(48ms);
        QTest::mouseClick(ventanaW, Qt::RightButton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    // The entry's rectangle is read only after the menu has settled, so the click lands on its
    // final position. The text must match exactly, and a missing entry is reported as a failure
    // without any click.
    void elegirEnMenu(const QString& texto)
    {
        PiezasArchivos::MenuCarpeta* menu = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            for (auto* m : ventana()->findChildren<PiezasArchivos::MenuCarpeta*>())
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        }));
        asentar();
        for (int i = 0; i < static_cast<int>(menu->entradas().size()); ++i)
            if (menu->entradas()[static_cast<std::size_t>(i)].texto == texto) {
                clic(menu, menu->rectEntrada(i).center());
                return;
            }
        ADD_FAILURE() << "el menú no tiene " << texto.toStdString();
    }

    // Espera al aviso de los QR ya entrado y da su botón.
    QWidget* aviso(const QString& boton)
    {
        QWidget* b = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            return (b = llamado<QWidget>(boton)) != nullptr && Recorrido::seVe(b);
        })) << "no sale el aviso de los códigos QR";
        asentar();
        return b;
    }

    // Gives the first column of the first row, or an empty string when there are no rows, so a
    // comparison fails cleanly instead of reading out of bounds.
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }

    // Keyed by file name alone, without the folder, so names must be unique across both planted
    // folders.
    std::map<QString, std::string> ids;
};

TEST_F(AvisoQrRecorrido, PapeleraConAvisoYSubcarpetaCancelada)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Archivos"_s);
    ArchivosScreen* pestana = nullptr;
    // Hidden screens are skipped. The wait also covers the folders, the cards and the
    // administrator state, because the screen can be visible before those have arrived.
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

    // Un archivo que abre un código: tras "¿Mover ...?", el aviso con ese código; "Borrar igualmente" sigue.
    clicDerecho(filaArchivo(c, u"Ficha bomba.pdf"_s), QPoint(120, 20));
    elegirEnMenu(u"Eliminar"_s);
    ASSERT_TRUE(esperarQue([&] { return llamado<QWidget>(u"confirmarEliminar"_s) != nullptr; }));
    asentar();
    clic(llamado<QWidget>(u"confirmarEliminar"_s));
    QWidget* borrar = aviso(u"borrarAvisoQr"_s);
    ASSERT_TRUE(borrar);
    EXPECT_TRUE(conTexto(u"Importante: hay códigos QR que dejarán de funcionar"_s));
    EXPECT_TRUE(conTexto(u"Un código QR abre este archivo"_s));
    EXPECT_TRUE(conTexto(u"Bomba sala de máquinas"_s));
    auto* texto = llamado<QLabel>(u"textoAvisoQr"_s);
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->text().startsWith(u"Mientras esté en la papelera, quien escanee ese QR"_s));
    comprobarFotograma(u"aviso_archivo"_s);
    captura(u"aviso_archivo"_s);
    clic(borrar);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo movido a la papelera"_s) != nullptr; }));
    // The row must still exist with activo false: moving to the trash marks it and does not delete
    // it. The cast to text yields "false" where a plain boolean would read "f".
    EXPECT_EQ(columna("SELECT activo::text FROM public.archivos WHERE nombre = 'Ficha bomba.pdf'"), "false");
    asentar();
    quieto(4s);

    // Una subcarpeta cuyos archivos abren dos códigos: el aviso para varios, y "Cancelar" la deja.
    QWidget* carteles = nullptr;
    // The card is looked up once and used for both requests, so it has to survive the notice being
    // closed with Escape.
    for (QWidget* t : c->tarjetasSubcarpeta())
        if (t->objectName() == u"subcarpeta_rc-qr"_s)
            carteles = t;
    ASSERT_TRUE(carteles);
    // An ASSERT inside the lambda leaves only the lambda; the check on `aviso` after each call is
    // what stops the test.
    const auto pedirBorrarCarteles = [&] {
        clicDerecho(carteles, QPoint(carteles->width() / 2, carteles->height() / 2));
        elegirEnMenu(u"Eliminar"_s);
        ASSERT_TRUE(esperarQue([&] { return llamado<QWidget>(u"confirmarEliminar"_s) != nullptr; }));
        asentar();
        clic(llamado<QWidget>(u"confirmarEliminar"_s));
    };
    // Primero se cierra el aviso con Escape: tampoco borra.
    pedirBorrarCarteles();
    ASSERT_TRUE(aviso(u"cancelarAvisoQr"_s));
    tecla(Qt::Key_Escape);
    // The button no longer being found is the sign that the notice has closed. The database is
    // read only after that and after settling, so a deletion set off by Escape has had time to
    // show.
    ASSERT_TRUE(esperarQue([&] { return llamado<QWidget>(u"cancelarAvisoQr"_s) == nullptr; }));
    asentar();
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE carpeta_id = 'rc-qr' AND activo"), "2");
    EXPECT_FALSE(conTexto(u"Subcarpeta eliminada"_s));
    pedirBorrarCarteles();
    QWidget* cancelar = aviso(u"cancelarAvisoQr"_s);
    ASSERT_TRUE(cancelar);
    // recqr002 and recqr003 point to the two files of 'rc-qr', hence the 2 and these two names.
    EXPECT_TRUE(conTexto(u"2 códigos QR abren estos archivos"_s));
    EXPECT_TRUE(conTexto(u"Puerta principal"_s));
    EXPECT_TRUE(conTexto(u"Salida de emergencia"_s));
    comprobarFotograma(u"aviso_carpeta"_s);
    captura(u"aviso_carpeta"_s);
    clic(cancelar);
    ASSERT_TRUE(esperarQue([&] { return llamado<QWidget>(u"cancelarAvisoQr"_s) == nullptr; }));
    asentar();
    // Two separate facts are checked: the folder row remains, and both files are still active.
    // Counting files without the activo filter would miss a move to the trash.
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE id = 'rc-qr'"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE carpeta_id = 'rc-qr' AND activo"), "2");
    EXPECT_FALSE(conTexto(u"Subcarpeta eliminada"_s));
    comprobarFotograma(u"tras_cancelar"_s);
}

} // namespace AvisoQrRecorridoTest
