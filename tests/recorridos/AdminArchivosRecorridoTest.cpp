// Las herramientas del administrador del almacén en manos de una persona: desde la pestaña de archivos abre
// el buscador, escribe un nombre y elige carpeta y tipo, abre un PDF encontrado y llega a su carpeta; en la
// papelera (que al abrirse purga lo vencido en el servidor) restaura un archivo y borra otro para siempre; y
// el escaneo de integridad encuentra el objeto que falta y un duplicado, con sus filtros y una reparación.
// Bajo el Xvfb de las pruebas, con las animaciones puestas y el ratón y el teclado de verdad.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "../plataforma/visores/DocumentosPrueba.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/BuscadorArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/PapeleraArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Visores/VisorPDFScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AdminArchivosRecorridoTest {

// Seeds a small set of folders, files and trash rows through SQL and uploads, then drives one long
// scenario through the real window. The helpers locate visible widgets, click them and wait on a
// condition; the test checks both what the screen shows and what the database holds afterwards.
// The stages are chained and cannot be reordered: the file restored from the trash is one of those
// the later scan counts. The backend client here serves just to prepare data and is separate from
// the session the test opens in the window.
class AdminArchivosRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        auto& bd = BaseDatosPrueba::instancia();
        // Files go first, then subfolders, then root folders, so no row is removed while another
        // still points at it. The first delete also takes every inactive file in the table,
        // whatever its folder, because the test later expects one purged file and an empty trash,
        // and leftovers would change both.
        bd.ejecutar(
            "DELETE FROM public.archivos WHERE carpeta_id LIKE 'ra-%' OR NOT activo;"
            "DELETE FROM public.carpetas WHERE id LIKE 'ra-%' AND parent_id IS NOT NULL;"
            "DELETE FROM public.carpetas WHERE id LIKE 'ra-%';"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos' AND (name LIKE 'ra-%' OR name "
            "LIKE 'papelera/%');"
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('ra-almacen', NULL, 'Almacén "
            "central'), ('ra-planos', 'ra-almacen', 'Planos'), ('ra-otros', NULL, 'Otros documentos')");
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        // The session must be open before the uploads below, which go through this client. A fatal
        // failure during SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        // Two names differ just in case and live in different folders: this is the pair the scan
        // reports as 2 possible duplicates. Their page counts differ too, 2 here and 1 in the
        // other, so the viewer check can tell which was opened.
        archivo("ra-planos", "Plano general.pdf", DocumentosPrueba::pdf(2, {u"Planta general"_s}));
        archivo("ra-almacen", "plano general.pdf", DocumentosPrueba::pdf(1, {u"Copia"_s}));
        archivo("ra-almacen", "Plano de detalle.pdf", DocumentosPrueba::pdf(1, {u"Detalle"_s}));
        archivo("ra-almacen", "Inventario.xlsx", "PK");
        // Su objeto está en otra carpeta: el escaneo lo da por perdido y "Intentar restaurar" lo encuentra.
        archivo("ra-almacen", "Informe final.pdf", DocumentosPrueba::pdf(1, {u"Informe"_s}), "ra-otros");
        // The ages are chosen around the 15-day limit. 13 days 2 hours leaves under 2 days and
        // reads "Se elimina mañana"; 47 hours leaves 13 days and 1 hour and reads "Se elimina en
        // 13 días"; 16 days is past the limit, so that row is purged on opening.
        _viejo = papelera("Acta vieja.pdf", "13 days 2 hours");
        _borrador = papelera("Borrador.docx", "47 hours");
        _vencido = papelera("Caducado.pdf", "16 days");
    }

    // The row always points to carpeta, while objetoEn, when given, sends the bytes to another
    // folder. That mismatch is how a file with a missing object is made.
    void archivo(const std::string& carpeta, const std::string& nombre, const QByteArray& bytes,
                 const std::string& objetoEn = {})
    {
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        BaseDatosPrueba::instancia().consultar("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) "
                                               "VALUES ($1, $2, $3) RETURNING id",
                                               {carpeta, nombre, objeto.toStdString()});
        subir(QString::fromStdString(objetoEn.empty() ? carpeta : objetoEn) + u'/' + objeto, bytes);
    }
    // The row is inserted first because the object's path in the trash is built from the id the
    // database returns. The id is handed back so the test can find the row later.
    std::string papelera(const std::string& nombre, const std::string& hace)
    {
        const QString objeto = AlmacenArchivos::nombreSeguro(QString::fromStdString(nombre));
        const auto f = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo, eliminado_en, "
            "ruta_eliminada) "
            "VALUES ('ra-almacen', $1, $2, false, now() - $3::interval, 'Almacén central') RETURNING id",
            {nombre, objeto.toStdString(), hace});
        const std::string id = f.empty() ? std::string() : f[0][0];
        subir(AlmacenArchivos::rutaPapelera(QString::fromStdString(id), objeto), "X");
        return id;
    }
    void subir(const QString& ruta, const QByteArray& bytes)
    {
        CuboAlmacenamiento::OpcionesSubida o;
        // Lets the upload succeed when an object already exists at that path.
        o.sobrescribir = true;
        // A fatal assertion leaves just this function, so the caller goes on, but the failure is
        // still recorded against SetUp.
        ASSERT_TRUE(esperar(_cliente->cubo(u"archivos"_s).subir(ruta, bytes, o)).ok()) << ruta.toStdString();
    }
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        // With no rows it gives an empty string, so a comparison fails cleanly instead of reading
        // past the result.
        return f.empty() ? std::string() : f[0][0];
    }

    // Looks at visibility and not mere existence, since a closed or covered screen may still be in
    // the widget tree. The test relies on a null result to know that a dialog has gone.
    template <typename T> T* visible(const QString& nombre)
    {
        for (auto* w : ventana()->findChildren<T*>(nombre))
            if (Recorrido::seVe(w))
                return w;
        return nullptr;
    }
    BuscadorArchivosScreen* abrirBuscador(ArchivosScreen* pestana)
    {
        clic(pestana->botonBuscar());
        BuscadorArchivosScreen* b = nullptr;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void. Callers therefore check the pointer themselves.
        EXPECT_TRUE(esperarQue([&] {
            b = visible<BuscadorArchivosScreen>(u"buscadorArchivos"_s);
            return b && !b->controlador()->cargando();
        })) << "no se abre el buscador";
        asentar();
        return b;
    }
    int filaDe(BuscadorArchivosScreen* b, const QString& nombre)
    {
        // The comparison is case-sensitive, which matters here: "Plano general.pdf" and "plano
        // general.pdf" are different rows.
        for (int i = 0; i < b->controlador()->resultados().size(); ++i)
            if (b->controlador()->resultado(i).nombre == nombre)
                return i;
        ADD_FAILURE() << "no hay fila " << nombre.toStdString();
        return -1;
    }
    void elegir(QComboBox* desplegable, const QString& texto)
    {
        const int indice = desplegable->findText(texto);
        ASSERT_GE(indice, 0) << texto.toStdString();
        clic(desplegable);
        QAbstractItemView* vista = desplegable->view();
        // The popup has to be on screen before the option's rectangle is asked for, or the click
        // would have no settled position to aim at.
        ASSERT_TRUE(esperarQue([&] { return Recorrido::seVe(vista->viewport()); }));
        asentar();
        const QModelIndex i = vista->model()->index(indice, desplegable->modelColumn());
        clic(vista->viewport(), vista->visualRect(i).center());
        // Waits for the popup to close, so that the next click reaches the dialog and not the
        // list.
        ASSERT_TRUE(esperarQue([&] { return !vista->isVisible(); }));
        asentar();
        EXPECT_EQ(desplegable->currentText(), texto);
    }
    // Abre el menú de la fila y pulsa la entrada de ese texto.
    void menu(BuscadorArchivosScreen* b, int fila, const QString& entrada)
    {
        // The row's actions are reached by coordinates inside the list's viewport, using the
        // rectangle the dialog reports, not through a button widget.
        clic(b->lista()->viewport(), b->rectAcciones(fila).center());
        PiezasArchivos::MenuCarpeta* m = nullptr;
        ASSERT_TRUE(esperarQue(
            [&] { return (m = ventana()->findChild<PiezasArchivos::MenuCarpeta*>()) != nullptr; }));
        asentar();
        int indice = -1;
        for (int i = 0; i < static_cast<int>(m->entradas().size()); ++i)
            if (m->entradas()[static_cast<std::size_t>(i)].texto == entrada)
                indice = i;
        ASSERT_GE(indice, 0) << entrada.toStdString();
        clic(m, m->rectEntrada(indice).center());
        asentar();
    }
    void confirmar()
    {
        QWidget* boton = nullptr;
        // The button is found by object name, so the same helper serves the restore, delete and
        // repair confirmations.
        ASSERT_TRUE(esperarQue([&] { return (boton = visible<QWidget>(u"confirmarAccion"_s)) != nullptr; }));
        asentar();
        clic(boton);
    }

    std::unique_ptr<ClienteBackend> _cliente;
    // Ids as returned by the database, kept as text. They are spliced unquoted into the SQL checks
    // and converted to QString for the screen's lookups.
    std::string _viejo, _borrador, _vencido;
};

TEST_F(AdminArchivosRecorrido, BuscaAbreVaALaCarpetaRestauraYEscanea)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Archivos"_s);
    ArchivosScreen* pestana = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* a : ventana()->findChildren<ArchivosScreen*>())
            if (Recorrido::seVe(a))
                pestana = a;
        return pestana && pestana->carpetas() && pestana->esAdmin() &&
               Recorrido::seVe(pestana->botonBuscar());
    }));
    asentar();

    // --- Buscar: un nombre, la carpeta (con sus subcarpetas) y el tipo; abrir el PDF y volver.
    BuscadorArchivosScreen* b = abrirBuscador(pestana);
    ASSERT_TRUE(b);
    clic(b->campoBusqueda());
    teclear(u"PLANO"_s);
    asentar();
    elegir(b->desplegableCarpeta(), u"Almacén central"_s);
    elegir(b->desplegableTipo(), u"PDF"_s);
    // Upper-case "PLANO" must match regardless of case, and the folder must include its subfolder.
    // The three are "Plano de detalle.pdf" and "plano general.pdf" in "Almacén central", plus
    // "Plano general.pdf" in "Planos"; "Informe final.pdf" fails on its name and "Inventario.xlsx"
    // on name and type.
    ASSERT_EQ(b->controlador()->resultados().size(), 3);
    EXPECT_EQ(b->controlador()->resultado(0).nombre, u"Plano de detalle.pdf"_s);
    comprobarFotograma(u"buscador"_s);
    captura(u"buscador"_s);
    const int plano = filaDe(b, u"Plano general.pdf"_s);
    ASSERT_GE(plano, 0);
    // Aims 200 pixels left of the row's centre to press the row itself; a click inside
    // rectAcciones would open the menu instead.
    clic(b->lista()->viewport(),
         b->lista()->visualRect(b->lista()->model()->index(plano, 0)).center() - QPoint(200, 0));
    VisorPDFScreen* pdf = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (pdf = visible<VisorPDFScreen>(u"visorPdf"_s)) != nullptr; }));
    // Two pages prove that the file from "Planos" was opened, since its near namesake has one.
    ASSERT_TRUE(esperarQue([&] { return pdf->paginas() == 2; }));
    asentar();
    comprobarFotograma(u"pdf"_s);
    clic(pdf->findChild<QWidget*>(u"cerrarVisor"_s));
    ASSERT_TRUE(
        esperarQue([&] { return visible<VisorPDFScreen>(u"visorPdf"_s) == nullptr && Recorrido::seVe(b); }));
    asentar();

    // --- Ir a su carpeta: el diálogo se cierra y el navegador abre "Planos".
    menu(b, filaDe(b, u"Plano general.pdf"_s), u"Ir a la carpeta"_s);
    CarpetaScreen* carpeta = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        carpeta = visible<CarpetaScreen>(u"carpetaScreen"_s);
        return carpeta && !carpeta->cargando() && carpeta->carpetaIdActual() == u"ra-planos"_s;
    }));
    asentar();
    EXPECT_EQ(visible<BuscadorArchivosScreen>(u"buscadorArchivos"_s), nullptr);
    captura(u"carpeta"_s);
    pestana->volverLista();
    ASSERT_TRUE(esperarQue([&] { return Recorrido::seVe(pestana->botonBuscar()); }));
    asentar();

    // --- La papelera: la purga del servidor se lleva lo vencido; restaurar uno y borrar otro para siempre.
    b = abrirBuscador(pestana);
    ASSERT_TRUE(b);
    clic(b->botonPapelera());
    PapeleraArchivosScreen* p = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        p = visible<PapeleraArchivosScreen>(u"papeleraArchivos"_s);
        return p && !p->controlador()->cargando() && p->filaDe(QString::fromStdString(_viejo));
    }));
    ASSERT_TRUE(esperarQue([&] {
        return conTexto(
            u"1 archivo llevaban más de 15 días en la papelera y se eliminaron definitivamente"_s);
    }));
    // The message alone is not enough: this confirms that the expired row has really left the
    // table.
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE id = " + _vencido), "0");
    EXPECT_FALSE(p->filaDe(QString::fromStdString(_vencido)));
    asentar();
    EXPECT_TRUE(conTexto(u"Se elimina mañana"_s, p));
    EXPECT_TRUE(conTexto(u"Se elimina en 13 días"_s, p));
    comprobarFotograma(u"papelera"_s);
    captura(u"papelera"_s);
    clic(p->botonRestaurar(QString::fromStdString(_borrador)));
    confirmar();
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo restaurado"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return !p->filaDe(QString::fromStdString(_borrador)); }));
    EXPECT_EQ(columna("SELECT activo FROM public.archivos WHERE id = " + _borrador), "t");
    // The object was uploaded under the trash path, so finding it here shows that restoring moves
    // the stored object as well as reactivating the row.
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE name = 'ra-almacen/Borrador.docx'"), "1");
    asentar();
    clic(p->botonEliminar(QString::fromStdString(_viejo)));
    confirmar();
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo eliminado definitivamente"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->filas().isEmpty(); }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.archivos WHERE id = " + _viejo), "0");
    asentar();
    clic(p->findChild<QWidget*>(u"cerrarPapelera"_s));
    ASSERT_TRUE(
        esperarQue([&] { return visible<PapeleraArchivosScreen>(u"papeleraArchivos"_s) == nullptr; }));
    // The search dialog stayed open under the trash and has to catch up. Scanning before the
    // restored file appears in it would give a different count.
    ASSERT_TRUE(esperarQue([&] {
        return b->controlador()->enPapelera() == 0 &&
               b->controlador()->fila(QString::fromStdString(_borrador));
    }));
    asentar();

    // --- El escaneo de "Almacén central": el objeto que falta y el duplicado; sus filtros; una reparación.
    elegir(b->desplegableCarpeta(), u"Almacén central"_s);
    EXPECT_FALSE(Recorrido::seVe(b->pildoraProblemas()));
    clic(b->botonEscanear());
    // Both conditions are needed: "not scanning" is also true before the scan starts, and the
    // states are what show that it produced results.
    ASSERT_TRUE(esperarQue(
        [&] { return !b->controlador()->escaneando() && !b->controlador()->estados().isEmpty(); }));
    asentar();
    // Six are the five files seeded in "Almacén central" and "Planos" plus the restored
    // "Borrador.docx". Duplicates are counted per file, so one pair gives 2.
    EXPECT_EQ(b->resumen()->text(), u"6 archivos revisados: 1 con problemas · 2 posibles duplicados"_s);
    EXPECT_TRUE(Recorrido::seVe(b->pildoraProblemas()));
    EXPECT_TRUE(Recorrido::seVe(b->pildoraDuplicados()));
    comprobarFotograma(u"escaneo"_s);
    captura(u"escaneo"_s);
    clic(b->pildoraProblemas());
    ASSERT_TRUE(esperarQue([&] { return b->controlador()->resultados().size() == 1; }));
    asentar();
    EXPECT_EQ(b->controlador()->resultado(0).nombre, u"Informe final.pdf"_s);
    captura(u"solo_problemas"_s);
    menu(b, 0, u"Intentar restaurar"_s);
    confirmar();
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo restaurado"_s) != nullptr; }));
    // The problems filter is still on, so repairing its single row leaves the list empty.
    ASSERT_TRUE(esperarQue([&] { return b->controlador()->resultados().isEmpty(); }));
    asentar();
    // The repair changes the record and not the object: the row now points to "ra-otros", where
    // SetUp had put the bytes.
    EXPECT_EQ(columna("SELECT carpeta_id FROM public.archivos WHERE nombre = 'Informe final.pdf'"),
              "ra-otros");
    EXPECT_FALSE(Recorrido::seVe(b->pildoraProblemas()));
    EXPECT_FALSE(b->botonEscanear()->isEnabled());
    // Presses whichever pill is visible, to leave the emptied view and get rows back. After the
    // check above, that is expected to be the duplicates one.
    clic(b->pildoraProblemas()->isVisible() ? b->pildoraProblemas() : b->pildoraDuplicados());
    ASSERT_TRUE(esperarQue([&] { return !b->controlador()->resultados().isEmpty(); }));
    asentar();
    comprobarFotograma(u"reparado"_s);
    clic(b->findChild<QWidget*>(u"cerrarBuscador"_s));
    ASSERT_TRUE(
        esperarQue([&] { return visible<BuscadorArchivosScreen>(u"buscadorArchivos"_s) == nullptr; }));
    asentar();
}

} // namespace AdminArchivosRecorridoTest
